/*
 * Builds box, sphere and capsule descriptions and checks that their numbers are usable. The
 * factories store what they are given without checking it, so Problem has to be called separately
 * to find bad values.
 */
#include "platform/physics/ColliderShape.h"

#include <cmath>

#include "platform/physics/Geometry.h"

namespace lotmerge::physics {

ColliderShape ColliderShape::Box(const glm::vec3& halfExtents, const glm::vec3& center) {
    // Fields that belong to other kinds keep their defaults; Problem does not look at them.
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    return s;
}

ColliderShape ColliderShape::Sphere(float radius, const glm::vec3& center) {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape ColliderShape::Capsule(float radius, float height, Axis axis,
                                     const glm::vec3& center) {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}

std::string ColliderShape::Problem() const {
    if (!geometry::IsFinite(center)) return "center is not finite";
    switch (kind) {
        case ShapeKind::Box:
            if (!geometry::IsFinite(halfExtents)) return "half extents are not finite";
            // Zero is allowed, giving a flat box. The finite check has to come first, since NaN
            // passes a less-than-zero test.
            if (halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
                return "half extents must not be negative";
            }
            return {};
        case ShapeKind::Sphere:
            if (!std::isfinite(radius) || radius < 0.0f) return "radius must be finite and >= 0";
            return {};
        case ShapeKind::Capsule:
            if (!std::isfinite(radius) || radius < 0.0f) return "radius must be finite and >= 0";
            // A height below twice the radius is accepted.
            if (!std::isfinite(height) || height < 0.0f) return "height must be finite and >= 0";
            if (static_cast<unsigned>(axis) > 2u) return "axis must be X, Y or Z";
            return {};
    }
    // Reached only when kind holds a value outside the enumerators, for example after a cast from
    // a raw number.
    return "unknown shape kind";
}

}  // namespace lotmerge::physics
