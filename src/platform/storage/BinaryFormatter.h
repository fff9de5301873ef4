#pragma once
// The binary object serializer: turns object graphs into MS-NRBF bytes and back, and writes
// and reads values through the surrogates of an attached selector.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"
#include "platform/storage/SurrogateSelector.h"

namespace lotmerge::storage {

class BinaryFormatter {
public:
    void SetSurrogateSelector(const storage::SurrogateSelector* selector) { _selector = selector; }
    const storage::SurrogateSelector* SurrogateSelector() const { return _selector; }

    std::vector<std::uint8_t> Serialize(const nrbf::Graph& graph) const {
        return nrbf::Write(graph);
    }
    // Throws FormatError for a damaged stream.
    nrbf::Graph Deserialize(std::span<const std::uint8_t> bytes,
                            const nrbf::ReadLimits& limits = {}) const {
        return nrbf::Read(bytes, limits);
    }

    // Adds `value` as an inline value record through its surrogate; throws SerializationError
    // when no surrogate is selected for T.
    template <typename T>
    nrbf::Value SerializeValue(nrbf::Graph& graph, const T& value, std::string className,
                               std::string library) const {
        SerializationInfo info;
        Surrogate<T>().GetObjectData(value, info);
        return info.AppendTo(graph, std::move(className), std::move(library));
    }
    template <typename T>
    T DeserializeValue(const nrbf::Graph& graph, const nrbf::Node& record) const {
        return Surrogate<T>().SetObjectData(SerializationInfo::FromRecord(graph, record));
    }

private:
    template <typename T>
    const ISerializationSurrogate<T>& Surrogate() const {
        const ISerializationSurrogate<T>* s = _selector ? _selector->GetSurrogate<T>() : nullptr;
        if (!s) throw SerializationError("no serialization surrogate for this type");
        return *s;
    }

    const storage::SurrogateSelector* _selector = nullptr;
};

}  // namespace lotmerge::storage
