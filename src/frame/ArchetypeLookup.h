#pragma once
// A process-wide cache of archetypes keyed by a 64-bit layout hash, so that scene objects that
// create entities of the same layout pay for archetype creation once. The hash is trusted: a
// second call with the same hash gets the first archetype whatever its type list says.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {

class ArchetypeLookup final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Creates the cache (capacity 1024) and registers the game's component types.
    static void Initialize();
    // Throws ecs::InvalidOperationError when a type hash names no registered component type.
    static ecs::Archetype GetCreateArchetype(std::uint64_t uniqueHash,
                                             std::span<const std::uint64_t> typeHashes,
                                             ecs::EntityManager& entityManager);
    // True when a registered component type has this qualified name.
    static bool IsKnownComponentName(std::string_view name);
    static bool IsKnownComponentHash(std::uint64_t hash);
    static std::size_t CachedCount() { return _lookup ? _lookup->size() : 0; }
    // Releases the cache (application end).
    static void Release() { _lookup.reset(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline std::unique_ptr<std::unordered_map<std::uint64_t, ecs::Archetype>> _lookup;
};

}  // namespace lotmerge::EntitiesExt
