#pragma once
// Identity and bookkeeping components: which content record and map element stand behind an
// entity, spot occupancy, and the tags that mark an entity's state.

#include <cstdint>

#include "frame/FixedText128.h"
#include "platform/ecs/Entity.h"

namespace lotmerge::Merging {

// The content record behind the entity: its string id and its numeric resource id.
struct DataId {
    Text::FixedText128 Value;
    std::int32_t ResourceId = 0;
};

}  // namespace lotmerge::Merging

namespace lotmerge::Levels {

// Custom id of the map element that owns the entity; links spots to their save records.
struct SceneObjectId {
    std::int32_t Value = 0;
};

}  // namespace lotmerge::Levels

namespace lotmerge::Parking {

// On a parking or building spot: the car or building that occupies it.
struct Occupied {
    ecs::Entity By;
};

// On a car or building: the spot it occupies (the mirror of Occupied).
struct Occupies {
    ecs::Entity Value;
};

}  // namespace lotmerge::Parking

namespace lotmerge::GM {

// Singleton: a day is being played.
struct GameRunning {};

// The entity currently takes part: a car in a line, a spawning spawner, the shown lobby.
struct Active {};

}  // namespace lotmerge::GM

namespace lotmerge::Buildings {

// A building spot with no building on it.
struct Locked {};

// A locked building spot that may be bought now.
struct NonPurchased {};

}  // namespace lotmerge::Buildings

namespace lotmerge::Spawning {

// The entity is to be retired and returned to its pools.
struct ShouldDecommission {};

// Retire the entity once its path is complete (visitors).
struct DecommissionOnPathReached {};

}  // namespace lotmerge::Spawning
