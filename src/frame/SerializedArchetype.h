#pragma once
// An archetype as authored data: the layout hash and the stable hashes of its component types.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/ArchetypeLookup.h"

namespace lotmerge::EntitiesExt {

struct SerializedArchetype {
    std::uint64_t ArchetypeUniqueHash = 0;
    std::vector<std::uint64_t> ComponentHashes;

    ecs::Archetype AsArchetype(ecs::EntityManager& entityManager) const {
        return ArchetypeLookup::GetCreateArchetype(ArchetypeUniqueHash, ComponentHashes,
                                                   entityManager);
    }

    // From qualified component type names ("HybridTransformations.Position"); the layout hash
    // is derived from the set (SetHash), so equal sets share one cached archetype.
    static SerializedArchetype FromNames(std::vector<std::string> names);
    // From stable hashes, the layout hash derived the same way.
    static SerializedArchetype FromHashes(std::vector<std::uint64_t> hashes);
    // Sorts `hashes` and drops repeats, then hashes the set: the same for the same component
    // types in any order, whether they were named or hashed.
    static std::uint64_t SetHash(std::vector<std::uint64_t>& hashes);
};

}  // namespace lotmerge::EntitiesExt
