#pragma once
// Spawners and car lines: spawn settings, line capacity, and the link from a car to its line.

#include <glm/vec2.hpp>

#include <cstdint>

#include "platform/ecs/Entity.h"

namespace lotmerge::Spawning {

// A car spawner's per-level settings: seconds between spawns (x minimum, y maximum) and how
// many cars it spawns per day.
struct SpawnerSettings {
    glm::vec2 SpawnDelay{0.0f};
    std::int32_t TotalMaxQuantity = 0;
};

// A car line's number of cars now in it and its capacity.
struct QuantityPerLine {
    std::int32_t Current = 0;
    std::int32_t Max = 0;
};

// The car line a car was spawned into. A clean-up component: it outlives the car's
// destruction, so the line's count can be settled, until it is removed explicitly.
struct CarLineReference {
    static constexpr bool IsCleanup = true;
    ecs::Entity Value;
};

}  // namespace lotmerge::Spawning

namespace lotmerge::Visitors {

// When the parked car arrives, it sends a visitor.
struct SpawnVisitorOnPathReached {};

}  // namespace lotmerge::Visitors
