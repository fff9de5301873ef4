#pragma once
// The tolerance the physics tests compare floats with, and the vector form of EXPECT_NEAR.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace lotmerge::physics {

inline constexpr float kEps = 1e-4f;

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace lotmerge::physics
