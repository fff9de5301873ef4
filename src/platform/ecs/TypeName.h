#pragma once
// Qualified type names and their stable 64-bit hashes, computed at compile time.
// "lotmerge::Movement::MoveSpeed" is named "Movement.MoveSpeed": the project namespace is
// dropped and "::" becomes ".". The hash (FNV-1a, 64 bit) of that name is stable across
// builds and compilers, so it can be stored in content files and archetype caches.

#include <array>
#include <cstdint>
#include <string_view>

namespace lotmerge::ecs {

constexpr std::uint64_t StableHash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

namespace detail {

template <typename T>
constexpr std::string_view RawTypeName() {
#if defined(__clang__) || defined(__GNUC__)
    std::string_view p = __PRETTY_FUNCTION__;
#if defined(__clang__)
    constexpr std::string_view key = "T = ";
    const auto start = p.find(key) + key.size();
    const auto end = p.rfind(']');
#else
    constexpr std::string_view key = "T = ";
    const auto start = p.find(key) + key.size();
    auto end = p.find(';', start);
    if (end == std::string_view::npos) end = p.rfind(']');
#endif
    return p.substr(start, end - start);
#else
#error "unsupported compiler"
#endif
}

template <typename T>
struct QualifiedNameStorage {
    static constexpr std::string_view raw = RawTypeName<T>();
    static constexpr std::size_t Length() {
        std::string_view r = raw;
        constexpr std::string_view prefix = "lotmerge::";
        std::size_t n = 0;
        for (std::size_t i = 0; i < r.size();) {
            if (r.substr(i, prefix.size()) == prefix) {
                i += prefix.size();
            } else if (r.substr(i, 2) == "::") {
                ++n;
                i += 2;
            } else {
                ++n;
                ++i;
            }
        }
        return n;
    }
    static constexpr auto Build() {
        std::array<char, Length() + 1> out{};
        std::string_view r = raw;
        constexpr std::string_view prefix = "lotmerge::";
        std::size_t n = 0;
        for (std::size_t i = 0; i < r.size();) {
            if (r.substr(i, prefix.size()) == prefix) {
                i += prefix.size();
            } else if (r.substr(i, 2) == "::") {
                out[n++] = '.';
                i += 2;
            } else {
                out[n++] = r[i++];
            }
        }
        return out;
    }
    static constexpr auto value = Build();
};

}  // namespace detail

// "Namespace.Class" for lotmerge::Namespace::Class.
template <typename T>
constexpr std::string_view QualifiedName() {
    return {detail::QualifiedNameStorage<T>::value.data(),
            detail::QualifiedNameStorage<T>::value.size() - 1};
}

template <typename T>
constexpr std::uint64_t StableTypeHash() {
    return StableHash(QualifiedName<T>());
}

}  // namespace lotmerge::ecs
