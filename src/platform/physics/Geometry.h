#pragma once
// The narrow phase: shapes resolved into world space, and the exact tests the queries make on
// one shape (closest point, sphere sweep, ray, sphere overlap). Plain functions without any
// state, so tests and benchmarks can check the collision world against brute force.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cmath>

#include "platform/physics/Aabb.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Types.h"

namespace lotmerge::physics {

// A collider's shape in world space.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};       // box and sphere centre; capsule segment midpoint
    glm::mat3 axes{1.0f};         // box: world directions of its local x, y, z (unit columns)
    glm::vec3 halfExtents{0.0f};  // box, world units
    glm::vec3 segmentA{0.0f};     // capsule segment ends (equal for a capsule that is a sphere)
    glm::vec3 segmentB{0.0f};
    float radius = 0.0f;  // sphere, capsule
};

// The first contact of a sweep with a shape.
struct ShapeHit {
    float distance = 0.0f;  // along the unit direction, 0 when the sweep starts touching
    glm::vec3 point{0.0f};  // on the shape's surface; the start centre when it lies inside
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, out of the shape towards the swept sphere
};

namespace geometry {

// Whether all three components are finite: the first check on every vector from outside.
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Places a local shape by a pose: scale on the local axes, then rotation, then position. A box
// scales per axis; a sphere by the largest scale; a capsule's height by its axis' scale and its
// radius by the larger of the two others.
WorldShape Resolve(const ColliderShape& shape, const Pose& pose);

Aabb Bounds(const WorldShape& shape);

// The point of the shape nearest to p: p itself when p is inside or on the surface.
glm::vec3 ClosestPoint(const WorldShape& shape, const glm::vec3& p);
glm::vec3 ClosestPoint(const WorldShape& shape, const glm::vec3& p, bool& inside);

// Sweeps a sphere of `radius` (0 for a ray) from `origin` along the unit vector `direction`
// up to `maxDistance` (which may be infinite). A sphere that touches or overlaps the shape at
// its start hits at distance 0; a zero direction or a zero distance finds only such contacts.
// Touching counts as a hit.
bool Sweep(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
           float radius, float maxDistance, ShapeHit& hit);

// Whether a sphere touches or overlaps the shape; `separation` gets the distance from the
// centre to the shape (0 when the centre is inside).
bool OverlapSphere(const WorldShape& shape, const glm::vec3& center, float radius,
                   float& separation);

}  // namespace geometry
}  // namespace lotmerge::physics
