/*
 * Converts between screen pixels and world space by way of camera space. Both directions share
 * HalfExtents and the same clamped screen size, which keeps them inverse to each other; change one
 * and the other must follow.
 */
#include "platform/input/ScreenRay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace lotmerge::input {

namespace {

// Half extents of the view at distance one along the view direction.
glm::vec2 HalfExtents(const PerspectiveView& camera, glm::ivec2 screenSize) {
    const float tanHalf = std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
    const float aspect = static_cast<float>(std::max(screenSize.x, 1)) /
                         static_cast<float>(std::max(screenSize.y, 1));
    return {tanHalf * aspect, tanHalf};
}

}  // namespace

Ray ScreenPointToRay(const PerspectiveView& camera, glm::vec2 screenPoint, glm::ivec2 screenSize) {
    const glm::vec2 size{static_cast<float>(std::max(screenSize.x, 1)),
                         static_cast<float>(std::max(screenSize.y, 1))};
    // Maps pixels to -1..1 on both axes: on a 540 x 960 screen, (270, 480) gives (0, 0) and (540,
    // 960) gives (1, 1).
    const glm::vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    const glm::vec2 half = HalfExtents(camera, screenSize);
    const glm::vec3 local{ndc.x * half.x, ndc.y * half.y, 1.0f};
    Ray ray;
    // local.z is 1, so scaling by nearPlane puts the point exactly on the near plane.
    ray.origin = camera.position + camera.rotation * (local * camera.nearPlane);
    ray.direction = glm::normalize(camera.rotation * local);
    return ray;
}

glm::vec3 WorldToScreenPoint(const PerspectiveView& camera, glm::vec3 worldPoint,
                             glm::ivec2 screenSize) {
    const glm::vec3 local = glm::inverse(camera.rotation) * (worldPoint - camera.position);
    const glm::vec2 half = HalfExtents(camera, screenSize);
    const float depth = local.z;
    // Keeps the divisions below finite for a point level with the camera; the returned z is still
    // the true depth.
    const float w = std::abs(depth) > 1e-12f ? depth : 1e-12f;
    const glm::vec2 ndc{local.x / (w * half.x), local.y / (w * half.y)};
    const glm::vec2 size{static_cast<float>(std::max(screenSize.x, 1)),
                         static_cast<float>(std::max(screenSize.y, 1))};
    const glm::vec2 screen = (ndc + 1.0f) * 0.5f * size;
    return {screen.x, screen.y, depth};
}

}  // namespace lotmerge::input
