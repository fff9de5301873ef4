#pragma once
// Component-type registry. Each component type gets a small dense id (in registration order)
// and is keyed by the stable 64-bit hash of its qualified name, so archetype caches and
// content files can name types by hash. Components are trivially copyable values; tags are
// empty types; a clean-up component declares `static constexpr bool IsCleanup = true;`.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/ecs/Entity.h"
#include "platform/ecs/TypeName.h"

namespace lotmerge::ecs {

using ComponentTypeId = std::uint16_t;
inline constexpr std::size_t kMaxComponentTypes = 256;

enum class ComponentKind : std::uint8_t { Value, Tag, Managed };

class PoolBase;

struct ComponentTypeInfo {
    ComponentTypeId Id = 0;
    std::string_view Name;
    std::uint64_t StableHash = 0;
    std::uint32_t Size = 0;
    std::uint32_t Align = 0;
    ComponentKind Kind = ComponentKind::Value;
    bool IsCleanup = false;
    std::unique_ptr<PoolBase> (*MakePool)() = nullptr;
    // Zeroes the padding bytes of a value, whose contents copies leave undefined (null where
    // the compiler cannot tell them apart: clang before 15). Used by world checksums.
    void (*ClearPadding)(void* value) = nullptr;
};

// A non-owning reference from an entity to a scene-object component (or any object the
// entity's owner keeps alive). Stored like any other component.
template <typename T>
struct Managed {
    T* Object = nullptr;
};

template <typename T>
concept Component = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> &&
                    !std::is_reference_v<T> &&
                    !std::is_const_v<T>;

template <typename T>
constexpr bool IsCleanupComponent() {
    if constexpr (requires { T::IsCleanup; }) return T::IsCleanup;
    return false;
}

namespace detail {
template <typename T>
struct IsManagedT : std::false_type {};
template <typename T>
struct IsManagedT<Managed<T>> : std::true_type {};
}  // namespace detail

class TypeRegistry {
public:
    static const ComponentTypeInfo& Get(ComponentTypeId id);
    static const ComponentTypeInfo* FindByStableHash(std::uint64_t hash);
    static std::size_t Count();

    // Registers once; aborts with a message on a hash collision or when full.
    static ComponentTypeId Register(ComponentTypeInfo info);
};

template <typename T>
std::unique_ptr<PoolBase> MakePoolFor();

template <Component T>
ComponentTypeId TypeId() {
    static const ComponentTypeId id = [] {
        ComponentTypeInfo info;
        info.Name = QualifiedName<T>();
        info.StableHash = StableTypeHash<T>();
        info.Size = std::is_empty_v<T> ? 0 : static_cast<std::uint32_t>(sizeof(T));
        info.Align = static_cast<std::uint32_t>(alignof(T));
        info.Kind = std::is_empty_v<T>             ? ComponentKind::Tag
                    : detail::IsManagedT<T>::value ? ComponentKind::Managed
                                                   : ComponentKind::Value;
        info.IsCleanup = IsCleanupComponent<T>();
        info.MakePool = &MakePoolFor<T>;
#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
        if constexpr (!std::is_empty_v<T>)
            info.ClearPadding = [](void* value) {
                __builtin_clear_padding(static_cast<T*>(value));
            };
#endif
#endif
        return TypeRegistry::Register(info);
    }();
    return id;
}

// Registers T so that its stable hash can be resolved (ArchetypeLookup, content files).
template <Component T>
ComponentTypeId RegisterComponent() {
    return TypeId<T>();
}

}  // namespace lotmerge::ecs

// The pool template that MakePoolFor<T> builds.
#include "platform/ecs/Pool.h"  // IWYU pragma: export
