#pragma once
// What the queries report, and the fixed hit buffer the game's systems keep.

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>

#include "platform/physics/Types.h"

namespace lotmerge::physics {

// One hit of a sphere cast or ray cast.
struct RaycastHit {
    ColliderId collider;
    UserHandle user;
    glm::vec3 point{0.0f};   // contact on the collider's surface (see CollisionWorld for starts)
    glm::vec3 normal{0.0f};  // unit, out of the collider
    float distance = 0.0f;   // along the cast's unit direction
};

// One collider touched by an overlap query.
struct OverlapHit {
    ColliderId collider;
    UserHandle user;
    float distance = 0.0f;  // from the query centre to the collider, 0 when the centre is inside
};

// The capacity the game's systems use for every query buffer.
inline constexpr std::size_t kHitBufferCapacity = 16;
using HitBuffer = std::array<RaycastHit, kHitBufferCapacity>;
using OverlapBuffer = std::array<OverlapHit, kHitBufferCapacity>;

}  // namespace lotmerge::physics
