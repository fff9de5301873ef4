#pragma once
// Where the sun's shadow map looks: an orthographic view along the light that covers the
// ground the camera sees (up to a few metres above it) and every primitive that can throw a
// shadow into it. Plain math, so it is testable without a GL context.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/render/DrawList.h"

namespace lotmerge::app::gfx {

// The ground points (y = 0) seen at the view's four corners; a corner whose ray misses the
// ground (or meets it beyond `maxDistance`) is taken at `maxDistance` along its ray, dropped
// to the ground.
std::vector<glm::vec3> GroundFootprint(const Camera& camera, float aspect, float maxDistance);

struct ShadowFrame {
    glm::mat4 viewProjection{1.0f};  // world to the shadow map's clip space (-1..1 each axis)
    float depthRange = 1.0f;         // metres from the near to the far plane
    float width = 1.0f;              // metres the map covers across, its wider side
};

ShadowFrame FitShadowFrame(const Camera& camera, float aspect, glm::vec3 lightDirection,
                           const std::vector<Primitive>& primitives);

}  // namespace lotmerge::app::gfx
