#pragma once
// Readable C++ type names for messages.

#include <string>
#include <typeinfo>

namespace lotmerge::scene {

std::string Demangle(const std::type_info& type);

template <typename T>
std::string TypeNameOf() {
    return Demangle(typeid(T));
}

}  // namespace lotmerge::scene
