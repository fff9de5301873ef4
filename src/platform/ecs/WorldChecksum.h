#pragma once
// Checksums of the entities of a world, one per component type, so that two replays of one
// seeded run can say where they part: equal checksums in a frame mean the same entities hold
// the same values. Values are hashed byte by byte (FNV-1a, 64 bit), padding cleared, with
// their entity's index and version, in entity-index order, so storage order does not matter. Tags
// count by presence; managed components (references to objects outside the world) count by presence
// only too, since their addresses change from run to run.

#include <cstdint>
#include <string_view>
#include <vector>

namespace lotmerge::ecs {

class EntityManager;

struct ComponentChecksum {
    std::string_view Name;    // the type's qualified name, as the type registry gives it
    std::uint32_t Count = 0;  // entities that have the component
    std::uint64_t Hash = 0;

    friend bool operator==(const ComponentChecksum&, const ComponentChecksum&) = default;
};

struct WorldChecksum {
    std::uint32_t EntityCount = 0;
    std::uint64_t Entities = 0;                 // the live entity handles
    std::vector<ComponentChecksum> Components;  // types some entity has, by name

    friend bool operator==(const WorldChecksum&, const WorldChecksum&) = default;
};

WorldChecksum ChecksumOf(EntityManager& entities);

}  // namespace lotmerge::ecs
