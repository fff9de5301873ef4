/*
 * Tests the conversion between screen points and world rays for a perspective camera.
 * ScreenPointToRay is checked against directions worked out by hand, then WorldToScreenPoint is
 * checked as its inverse. The tests fix the conventions: the screen origin is at the bottom left,
 * an unrotated camera looks along +z, and rays start on the near plane.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/input/ScreenRay.h"

namespace lotmerge::input {
namespace {

// A portrait screen with an aspect ratio of 540 / 960 = 0.5625, so a mix-up of width and height
// shows in the results.
constexpr glm::ivec2 kScreen{540, 960};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(ScreenRayTest, CentreOfTheScreenLooksAlongTheCameraForward) {
    PerspectiveView camera;
    camera.position = {1, 2, 3};
    // A quarter turn about +y carries the forward axis from +z to +x. With the near plane at 0.5
    // the ray then starts at x = 1 + 0.5 = 1.5.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    camera.nearPlane = 0.5f;
    const Ray ray = ScreenPointToRay(camera, glm::vec2(kScreen) * 0.5f, kScreen);
    ExpectNear(ray.direction, {1, 0, 0});
    ExpectNear(ray.origin, {1.5f, 2, 3});
}

TEST(ScreenRayTest, TopAndBottomEdgesSpanTheVerticalFieldOfView) {
    PerspectiveView camera;
    camera.verticalFovDegrees = 60.0f;
    const Ray top = ScreenPointToRay(camera, {270, 960}, kScreen);
    const Ray bottom = ScreenPointToRay(camera, {270, 0}, kScreen);
    // y grows upwards on the screen: the top edge points up.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(std::atan2(bottom.direction.y, bottom.direction.z)), -30.0f, 1e-3f);
    // The horizontal extent follows the aspect ratio.
    const Ray right = ScreenPointToRay(camera, {540, 480}, kScreen);
    // Half of the 60-degree default-axis angle gives tan 30 = 0.577, and times 0.5625 the slope at
    // the right edge is about 0.325.
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(30.0f)) * 540 / 960,
                1e-4f);
    EXPECT_NEAR(glm::length(right.direction), 1.0f, 1e-6f);
}

TEST(ScreenRayTest, WorldToScreenPointInvertsTheRay) {
    PerspectiveView camera;
    camera.position = {0, 20, -15};
    camera.rotation = glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));
    camera.verticalFovDegrees = 40.0f;
    for (const glm::vec2 point : {glm::vec2(0, 0), glm::vec2(540, 960), glm::vec2(100, 700)}) {
        const Ray ray = ScreenPointToRay(camera, point, kScreen);
        // Any distance along the ray must project back to the same point; 25 is just one in front
        // of the camera.
        const glm::vec3 world = ray.origin + ray.direction * 25.0f;
        const glm::vec3 back = WorldToScreenPoint(camera, world, kScreen);
        EXPECT_NEAR(back.x, point.x, 1e-2f);
        EXPECT_NEAR(back.y, point.y, 1e-2f);
        EXPECT_GT(back.z, 0.0f);
    }
    // One unit behind the camera the returned z is negative, which lets callers tell such points
    // from visible ones.
    EXPECT_LT(
        WorldToScreenPoint(camera, camera.position - camera.rotation * glm::vec3(0, 0, 1), kScreen)
            .z,
        0.0f);
}

}  // namespace
}  // namespace lotmerge::input
