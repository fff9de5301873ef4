#pragma once
// The named members a serialization surrogate writes for a value the serializer cannot
// handle by itself, and reads back by name. Stored in the stream as one value record.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/NrbfGraph.h"

namespace lotmerge::storage {

// A surrogate asked for a member that is absent or of another type.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SerializationInfo {
public:
    void AddValue(std::string name, float value) {
        Add(std::move(name), nrbf::Value::Single(value));
    }
    void AddValue(std::string name, std::int32_t value) {
        Add(std::move(name), nrbf::Value::Int32(value));
    }
    void AddValue(std::string name, bool value) { Add(std::move(name), nrbf::Value::Bool(value)); }

    float GetSingle(std::string_view name) const {
        return Get(name, nrbf::PrimitiveType::Single).AsSingle();
    }
    std::int32_t GetInt32(std::string_view name) const {
        return Get(name, nrbf::PrimitiveType::Int32).AsInt32();
    }
    bool GetBoolean(std::string_view name) const {
        return Get(name, nrbf::PrimitiveType::Boolean).AsBool();
    }

    std::size_t MemberCount() const { return _names.size(); }
    const std::vector<std::string>& Names() const { return _names; }

    // Adds the members as one inline value record of class `className` in `library`.
    nrbf::Value AppendTo(nrbf::Graph& graph, std::string className, std::string library) const;
    // The primitive members of a class record read from a stream.
    static SerializationInfo FromRecord(const nrbf::Graph& graph, const nrbf::Node& record);

private:
    void Add(std::string name, nrbf::Value value);
    const nrbf::Value& Get(std::string_view name, nrbf::PrimitiveType type) const;

    std::vector<std::string> _names;
    std::vector<nrbf::Value> _values;
};

}  // namespace lotmerge::storage
