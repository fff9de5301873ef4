#pragma once
// An archetype as authored data: the layout hash and the stable hashes of its component types.

#include <cstdint>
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
    // is derived from the sorted names, so equal sets share one cached archetype.
    static SerializedArchetype FromNames(std::vector<std::string> names);
};

}  // namespace lotmerge::EntitiesExt
