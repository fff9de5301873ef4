#pragma once
// The shape of a collider in its owner's local space: an oriented box, a sphere or a capsule,
// offset by `center`. Sizes are in local units; the owner's pose scales, turns and places them.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace lotmerge::physics {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// The local axis a capsule runs along.
enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};       // offset from the pose, before scale and rotation
    glm::vec3 halfExtents{0.5f};  // box, each >= 0
    float radius = 0.5f;          // sphere and capsule, >= 0
    float height = 2.0f;  // capsule, end to end with both caps; below 2 * radius it is a sphere
    Axis axis = Axis::Y;  // capsule

    static ColliderShape Box(const glm::vec3& halfExtents,
                             const glm::vec3& center = glm::vec3(0.0f));
    static ColliderShape Sphere(float radius, const glm::vec3& center = glm::vec3(0.0f));
    static ColliderShape Capsule(float radius, float height, Axis axis = Axis::Y,
                                 const glm::vec3& center = glm::vec3(0.0f));

    // Empty when the shape is usable; otherwise what is wrong with it, for an error message.
    std::string Problem() const;
};

}  // namespace lotmerge::physics
