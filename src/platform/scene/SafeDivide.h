#pragma once
// Division that gives 0 where the divisor is (nearly) zero, component by component: undoing a
// scale of zero on one axis leaves that axis collapsed instead of infinite.

#include <glm/vec3.hpp>

#include <cmath>

namespace lotmerge::scene {

inline float SafeDivide(float value, float by) {
    return std::abs(by) < 1e-12f ? 0.0f : value / by;
}

inline glm::vec3 SafeDivide(glm::vec3 v, glm::vec3 by) {
    return {SafeDivide(v.x, by.x), SafeDivide(v.y, by.y), SafeDivide(v.z, by.z)};
}

}  // namespace lotmerge::scene
