#pragma once
// Serialization surrogates: code that writes and reads a value type the serializer cannot
// handle by itself (an engine type without serialization support), and the selector that maps
// such types to their surrogate. A surrogate applies in every streaming context.

#include <typeindex>
#include <unordered_map>

#include "platform/storage/SerializationInfo.h"

namespace lotmerge::storage {

template <typename T>
class ISerializationSurrogate {
public:
    virtual ~ISerializationSurrogate() = default;
    virtual void GetObjectData(const T& value, SerializationInfo& info) const = 0;
    virtual T SetObjectData(const SerializationInfo& info) const = 0;
};

class SurrogateSelector {
public:
    // The selector does not own the surrogate, which must outlive it.
    template <typename T>
    void AddSurrogate(const ISerializationSurrogate<T>& surrogate) {
        _surrogates[std::type_index(typeid(T))] = &surrogate;
    }
    template <typename T>
    const ISerializationSurrogate<T>* GetSurrogate() const {
        auto it = _surrogates.find(std::type_index(typeid(T)));
        return it == _surrogates.end() ? nullptr
                                       : static_cast<const ISerializationSurrogate<T>*>(it->second);
    }
    std::size_t Count() const { return _surrogates.size(); }

private:
    std::unordered_map<std::type_index, const void*> _surrogates;
};

}  // namespace lotmerge::storage
