#pragma once
// What the renderer draws in one frame, as plain data: a camera, one directional light and a
// list of primitives, each with a world matrix and a colour. The scene layer is turned into
// this (SceneDrawList), tests and tools can fill it by hand.
//
// World coordinates are the game's: y up, and a camera looks along its local +z with +y up
// and +x to the right (see platform/input/ScreenRay.h, whose rays match this projection).
//
// Primitives in their own space, before the world matrix:
//   Box       a unit cube, -0.5..0.5 on every axis
//   Cylinder  radius 0.5 around the y axis, y from -0.5 to 0.5, closed at both ends
//   Sphere    radius 0.5 around the origin
//   Quad      a flat unit square in the xz plane (-0.5..0.5), facing +y, seen from both sides

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/render/ParticleQuads.h"
#include "platform/input/ScreenRay.h"

namespace lotmerge::app::gfx {

enum class PrimitiveKind : std::uint8_t { Box, Cylinder, Sphere, Quad };
inline constexpr int kPrimitiveKindCount = 4;

struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Box;
    glm::mat4 world{1.0f};
    // RGB 0..1 as it looks on screen (sRGB); drawn opaque (alpha is kept for later use).
    glm::vec4 colour{1.0f};
};

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w first
    float verticalFovDegrees = 60.0f;            // (0, 180)
    float nearPlane = 0.3f;                      // metres, > 0
    float farPlane = 1000.0f;                    // metres, > nearPlane

    input::PerspectiveView View() const {
        return {position, rotation, verticalFovDegrees, nearPlane};
    }
};

struct DirectionalLight {
    // The direction the light travels (from the light into the scene); need not be unit.
    glm::vec3 direction{-0.3f, -1.0f, 0.4f};
    glm::vec3 colour{1.0f, 0.97f, 0.9f};
    // Share of a surface's colour that it shows without direct light, 0..1.
    float ambient = 0.35f;
    // The ambient light's tint from above (the sky) and from below (the ground's bounce); a
    // surface mixes them by how far it faces up.
    glm::vec3 skyAmbient{1.0f, 1.0f, 1.0f};
    glm::vec3 groundAmbient{0.55f, 0.5f, 0.45f};
};

struct DrawList {
    Camera camera;
    DirectionalLight light;
    glm::vec4 clearColour{0.53f, 0.72f, 0.47f, 1.0f};
    std::vector<Primitive> primitives;
    // Drawn after the primitives, blended, without writing depth.
    std::vector<ParticleQuad> particles;

    void Add(PrimitiveKind kind, const glm::mat4& world, glm::vec4 colour) {
        primitives.push_back({kind, world, colour});
    }
};

}  // namespace lotmerge::app::gfx
