#pragma once
// Turning a vector into a direction the way the movement systems all do: a vector whose squared
// length is not above the smallest normal float has no direction and gives zero.

#include <glm/vec3.hpp>

#include <cmath>

namespace lotmerge::Movement {

inline constexpr float kMinNormalSqr = 1.1754944e-38f;

// The unit vector along v, or zero when v is too short to have a direction.
inline glm::vec3 DirectionOrZero(glm::vec3 v) {
    const float lengthSqr = v.x * v.x + v.y * v.y + v.z * v.z;
    return lengthSqr > kMinNormalSqr ? v / std::sqrt(lengthSqr) : glm::vec3(0.0f);
}

}  // namespace lotmerge::Movement
