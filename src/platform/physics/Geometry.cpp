/*
 * Turns a local shape and a pose into a world shape and runs the exact tests on it. Resolve comes
 * first; the other functions work on its result and rely on its unit, perpendicular axes. Sweep
 * asks ClosestPoint whether the start already touches, then treats the moving sphere as a ray
 * against the shape grown by the sphere's radius, and finally derives the contact point and normal
 * from the centre at entry. Boxes are tested in their own frame, where the faces line up with the
 * axes. Ray directions must have unit length, because ray parameters are returned as distances.
 */
#include "platform/physics/Geometry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lotmerge::physics::geometry {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Squared lengths below this are treated as zero when normalising.
constexpr float kTinySqr = 1e-24f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Rotates by dot products with the axes, which undoes ToWorld because they are unit and
// perpendicular. Lengths are kept, so local distances equal world ones. Positions need the centre
// subtracted first.
glm::vec3 ToLocal(const WorldShape& s, const glm::vec3& v) {
    return glm::vec3(glm::dot(v, s.axes[0]), glm::dot(v, s.axes[1]), glm::dot(v, s.axes[2]));
}

glm::vec3 ToWorld(const WorldShape& s, const glm::vec3& v) {
    return s.axes[0] * v.x + s.axes[1] * v.y + s.axes[2] * v.z;
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule no longer than its diameter has both ends in one place; this avoids dividing by
    // zero.
    if (len2 <= kTinySqr) return a;
    // The clamp holds the point on the segment: from 0 to 10, a point at 13 gives 1.3, cut to 1,
    // the end b.
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry distance of a ray into a sphere; the origin is outside or on it gives 0.
float RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r) {
    const glm::vec3 m = o - c;
    const float mm = glm::dot(m, m);
    if (mm <= r * r) return 0.0f;
    // m runs from the centre to the origin, so a negative b means approach, with the closest point
    // at distance -b.
    const float b = glm::dot(m, d);
    if (b > 0.0f) return kInfinity;  // moving away
    // The perpendicular offset keeps precision for far origins.
    const glm::vec3 l = m - b * d;
    const float h2 = r * r - glm::dot(l, l);
    if (h2 < 0.0f) return kInfinity;
    // Steps back from the closest approach by half the chord. Starting 10 away, aimed at the
    // centre of a sphere of radius 2, b is -10 and h2 is 4, so the entry is 8.
    return std::max(0.0f, -b - std::sqrt(h2));
}

// Entry distance of a ray into the capsule around segment ab; 0 when the origin is inside.
float RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                 float r) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float best = kInfinity;
    // Tests the side first, then the two end spheres. A segment without length skips to the
    // spheres, as it has no axis to normalise.
    if (len2 > kTinySqr) {
        const float len = std::sqrt(len2);
        const glm::vec3 u = ab / len;
        const glm::vec3 m = o - a;
        const float mu = glm::dot(m, u);
        const float du = glm::dot(d, u);
        // Removing the part along the axis reduces the side to a circle of radius r in the plane
        // across it.
        const glm::vec3 mPerp = m - mu * u;
        const glm::vec3 dPerp = d - du * u;
        const float mPerp2 = glm::dot(mPerp, mPerp);
        // Covers the part between the ends; an origin inside a cap gets its 0 from RaySphere
        // below.
        if (mPerp2 <= r * r && mu >= 0.0f && mu <= len) return 0.0f;
        const float aa = glm::dot(dPerp, dPerp);
        // A ray along the axis, or one starting within the endless cylinder but past an end, can
        // enter only through the end spheres.
        if (aa > kTinySqr && mPerp2 > r * r) {
            const float t0 = -glm::dot(mPerp, dPerp) / aa;
            const glm::vec3 closest = mPerp + t0 * dPerp;
            const float h2 = r * r - glm::dot(closest, closest);
            if (h2 >= 0.0f) {
                // dPerp is shorter than 1 for a slanted ray, hence the division by aa. Moving
                // straight at the axis from 5 away with r = 1, t0 is 5 and t is 4.
                const float t = t0 - std::sqrt(h2 / aa);
                const float s = mu + t * du;
                // A hit on the endless cylinder counts only between the two ends; s is its
                // position along the axis.
                if (t >= 0.0f && s >= 0.0f && s <= len) best = t;
            }
        }
    }
    // The capsule is the union of the side part and both spheres, so its entry is the earliest of
    // the three.
    best = std::min(best, RaySphere(o, d, a, r));
    best = std::min(best, RaySphere(o, d, b, r));
    return best;
}

// Slab test of a local ray against the box [-e, e]. Gives the entry and exit distances and the
// axis of the entry face (-1 when the origin is inside every slab).
bool RaySlabs(const glm::vec3& o, const glm::vec3& d, const glm::vec3& e, float& tEnter,
              float& tExit, int& enterAxis) {
    tEnter = -kInfinity;
    tExit = kInfinity;
    enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab never crosses its faces: it lies between them and sets no
        // limit, or misses. Handling it here avoids dividing by zero.
        if (d[i] == 0.0f) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-e[i] - o[i]) * inv;
        float t2 = (e[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered decides the face. From x = -5 along +x into extents of 1, the
        // entry is 4 on axis 0. On equal entries the lower axis stays.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A negative exit means the whole box lies behind the origin.
    return tExit >= 0.0f;
}

// Entry distance of a local sphere sweep into the box of half extents h rounded by r > 0, the
// origin being outside the rounded box: the slab entry of the box grown by r, corrected on the
// rounded edges and corners (Ericson, Real-Time Collision Detection 5.5.7).
float SweepRoundedBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float r) {
    // The grown box encloses the rounded one and matches it on the flat faces; it is too large
    // only along edges and at corners.
    const glm::vec3 e = h + glm::vec3(r);
    float tEnter = 0.0f;
    float tExit = 0.0f;
    int axis = -1;
    if (!RaySlabs(o, d, e, tEnter, tExit, axis)) return kInfinity;

    // Sweeps against the capsule of radius r around the box edge that passes through the corner
    // along the given axis.
    auto edge = [&](const glm::vec3& corner, int along) {
        glm::vec3 other = corner;
        other[along] = -other[along];
        return RayCapsule(o, d, corner, other, r);
    };

    if (tEnter < 0.0f) {
        // The origin lies in the grown box beside an edge or a corner: only the rounded edges
        // can be entered from here. Rare, so test all twelve.
        float best = kInfinity;
        for (int along = 0; along < 3; ++along) {
            const int i = (along + 1) % 3;
            const int j = (along + 2) % 3;
            for (int si = -1; si <= 1; si += 2) {
                for (int sj = -1; sj <= 1; sj += 2) {
                    glm::vec3 corner;
                    corner[along] = h[along];
                    corner[i] = h[i] * static_cast<float>(si);
                    corner[j] = h[j] * static_cast<float>(sj);
                    best = std::min(best, edge(corner, along));
                }
            }
        }
        return best;
    }

    // Entry point on the grown box. Counting the axes where it lies beyond the real box tells face
    // (1), edge (2) or corner (3). With h = 1 and r = 0.5, (-1.5, 0.2, 0.3) is on a face, and
    // (-1.5, 1.2, 0) is beside the edge along z.
    const glm::vec3 p = o + tEnter * d;
    int outside = 0;
    glm::vec3 corner;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -h[i]) {
            ++outside;
            corner[i] = -h[i];
        } else if (p[i] > h[i]) {
            ++outside;
            corner[i] = h[i];
        } else {
            // The edge spans both signs on this axis, so the choice merely decides which of its
            // ends comes first.
            corner[i] = d[i] >= 0.0f ? -h[i] : h[i];
        }
    }
    if (outside <= 1) return tEnter;  // a flat face
    if (outside == 2) {
        for (int i = 0; i < 3; ++i) {
            // The one axis still within the box is the direction in which the edge runs.
            if (p[i] >= -h[i] && p[i] <= h[i]) return edge(corner, i);
        }
    }
    // Beside a corner, the three edges meeting there are tried and the earliest entry wins.
    return std::min({edge(corner, 0), edge(corner, 1), edge(corner, 2)});
}

// The way out of a shape for a point inside it, used as the normal of a start contact.
glm::vec3 PenetrationNormal(const WorldShape& s, const glm::vec3& p, const glm::vec3& dir) {
    // Used where no way out stands out, such as a point on the sphere's centre or the capsule's
    // core: back against the motion, or up when there is none.
    const glm::vec3 fallback = glm::dot(dir, dir) > kTinySqr ? -dir : kUp;
    switch (s.kind) {
        case ShapeKind::Sphere: {
            const glm::vec3 v = p - s.center;
            const float v2 = glm::dot(v, v);
            return v2 > kTinySqr ? v / std::sqrt(v2) : fallback;
        }
        case ShapeKind::Capsule: {
            const glm::vec3 v = p - ClosestOnSegment(s.segmentA, s.segmentB, p);
            const float v2 = glm::dot(v, v);
            return v2 > kTinySqr ? v / std::sqrt(v2) : fallback;
        }
        case ShapeKind::Box: {
            const glm::vec3 l = ToLocal(s, p - s.center);
            int best = 0;
            float bestDepth = kInfinity;
            for (int i = 0; i < 3; ++i) {
                // Distance to the nearer face on this axis. With half extents (2, 1, 3) and the
                // point (1.5, -0.2, 0), the depths are 0.5, 0.8 and 3, so the way out is +x. Ties
                // keep the lower axis.
                const float depth = s.halfExtents[i] - std::abs(l[i]);
                if (depth < bestDepth) {
                    bestDepth = depth;
                    best = i;
                }
            }
            return l[best] < 0.0f ? -s.axes[best] : s.axes[best];
        }
    }
    return fallback;
}

}  // namespace

WorldShape Resolve(const ColliderShape& shape, const Pose& pose) {
    WorldShape w;
    w.kind = shape.kind;
    glm::quat q = pose.rotation;
    const float qq = glm::dot(q, q);
    // The rotation must be unit length here, or the axes would carry a scale into every later
    // test.
    q = qq > kTinySqr ? q / std::sqrt(qq) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    w.axes = glm::mat3_cast(q);
    // Sizes use the absolute scale while the centre keeps its sign: at scale -2, a centre offset
    // of 1 becomes -2 and a half extent of 0.5 becomes 1.
    const glm::vec3 scale = glm::abs(pose.scale);
    w.center = pose.position + q * (pose.scale * shape.center);
    switch (shape.kind) {
        case ShapeKind::Box:
            w.halfExtents = shape.halfExtents * scale;
            break;
        case ShapeKind::Sphere:
            // The largest scale is used so the shape stays a sphere: radius 0.5 under (1, 3, 2)
            // becomes 1.5.
            w.radius = shape.radius * std::max({scale.x, scale.y, scale.z});
            w.segmentA = w.segmentB = w.center;
            break;
        case ShapeKind::Capsule: {
            const int a = static_cast<int>(shape.axis);
            // The two axes across the capsule, wrapped by the modulo: for axis 1 they are 2 and 0.
            const float radiusScale = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            w.radius = shape.radius * radiusScale;
            // The height includes both caps: height 2 with radius 0.5 leaves 0.5 on each side of
            // the centre. When the caps use up the whole height, the clamp turns the capsule into
            // a sphere.
            const float half = std::max(0.0f, 0.5f * shape.height * scale[a] - w.radius);
            w.segmentA = w.center - w.axes[a] * half;
            w.segmentB = w.center + w.axes[a] * half;
            break;
        }
    }
    return w;
}

Aabb Bounds(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            // Adds up how far each half axis reaches along the world axes. A box with half extents
            // of 1, turned 45 degrees about z, reaches 0.707 + 0.707 = 1.414 in x.
            const glm::vec3 ext = glm::abs(s.axes[0]) * s.halfExtents.x +
                                  glm::abs(s.axes[1]) * s.halfExtents.y +
                                  glm::abs(s.axes[2]) * s.halfExtents.z;
            return Aabb{s.center - ext, s.center + ext};
        }
        case ShapeKind::Sphere:
            return Aabb{s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
        case ShapeKind::Capsule:
            return Aabb{glm::min(s.segmentA, s.segmentB) - glm::vec3(s.radius),
                        glm::max(s.segmentA, s.segmentB) + glm::vec3(s.radius)};
    }
    return Aabb{s.center, s.center};
}

glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p, bool& inside) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const glm::vec3 l = ToLocal(s, p - s.center);
            const glm::vec3 c = glm::clamp(l, -s.halfExtents, s.halfExtents);
            // Exact comparison works because the clamp returns values within range unchanged.
            // Points on a face count as inside.
            inside = c == l;
            // Returns p itself when inside, free of the rounding that a trip through local space
            // would add.
            return inside ? p : s.center + ToWorld(s, c);
        }
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            const glm::vec3 q = s.kind == ShapeKind::Sphere
                                    ? s.center
                                    : ClosestOnSegment(s.segmentA, s.segmentB, p);
            const glm::vec3 v = p - q;
            const float v2 = glm::dot(v, v);
            inside = v2 <= s.radius * s.radius;
            // Outside, v2 exceeds the squared radius, so the root cannot be zero.
            return inside ? p : q + v * (s.radius / std::sqrt(v2));
        }
    }
    inside = false;
    return p;
}

glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p) {
    bool inside = false;
    return ClosestPoint(s, p, inside);
}

bool Sweep(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float radius,
           float maxDistance, ShapeHit& hit) {
    bool inside = false;
    const glm::vec3 start = ClosestPoint(s, origin, inside);
    const glm::vec3 toOrigin = origin - start;
    const float gap2 = glm::dot(toOrigin, toOrigin);
    if (inside || gap2 <= radius * radius) {
        hit.distance = 0.0f;
        hit.point = start;
        // An inside start, or one lying practically on the surface, has no usable offset to point
        // along, so the shape itself supplies the normal.
        hit.normal = (!inside && gap2 > kTinySqr) ? toOrigin / std::sqrt(gap2)
                                                  : PenetrationNormal(s, origin, dir);
        return true;
    }
    if (!(maxDistance > 0.0f) || glm::dot(dir, dir) <= kTinySqr) return false;

    float t = kInfinity;
    glm::vec3 boxNormal{0.0f};
    switch (s.kind) {
        case ShapeKind::Sphere:
            // Adding the radii lets a ray stand in for the moving sphere.
            t = RaySphere(origin, dir, s.center, s.radius + radius);
            break;
        case ShapeKind::Capsule:
            t = RayCapsule(origin, dir, s.segmentA, s.segmentB, s.radius + radius);
            break;
        case ShapeKind::Box: {
            // The origin is taken relative to the centre; a direction is only rotated.
            const glm::vec3 o = ToLocal(s, origin - s.center);
            const glm::vec3 d = ToLocal(s, dir);
            if (radius > 0.0f) {
                t = SweepRoundedBox(o, d, s.halfExtents, radius);
            } else {
                float tEnter = 0.0f;
                float tExit = 0.0f;
                int axis = -1;
                if (RaySlabs(o, d, s.halfExtents, tEnter, tExit, axis) && axis >= 0) {
                    t = std::max(0.0f, tEnter);
                    // The entered face looks against the motion on its axis: moving along +x hits
                    // the face whose normal is -x.
                    boxNormal = d[axis] > 0.0f ? -s.axes[axis] : s.axes[axis];
                }
            }
            break;
        }
    }
    if (!(t <= maxDistance)) return false;

    const glm::vec3 centre = origin + dir * t;
    hit.distance = t;
    if (radius > 0.0f) {
        // At contact the centre is about one radius off the surface, so the nearest point is the
        // contact and the offset to the centre gives the normal.
        hit.point = ClosestPoint(s, centre);
        const glm::vec3 n = centre - hit.point;
        const float n2 = glm::dot(n, n);
        hit.normal = n2 > kTinySqr ? n / std::sqrt(n2) : PenetrationNormal(s, hit.point, dir);
    } else {
        hit.point = centre;
        // For a sphere or capsule, the direction away from the core is also the outward surface
        // normal at the hit.
        hit.normal = s.kind == ShapeKind::Box ? boxNormal : PenetrationNormal(s, centre, dir);
    }
    return true;
}

// The separation runs from the sphere's centre to the shape, not from its surface: radius 5 with a
// gap of 4 reports 4. It is left unwritten when the result is false.
bool OverlapSphere(const WorldShape& s, const glm::vec3& center, float radius, float& separation) {
    bool inside = false;
    const glm::vec3 c = ClosestPoint(s, center, inside);
    if (inside) {
        separation = 0.0f;
        return true;
    }
    const glm::vec3 v = center - c;
    const float d2 = glm::dot(v, v);
    if (d2 > radius * radius) return false;
    separation = std::sqrt(d2);
    return true;
}

}  // namespace lotmerge::physics::geometry
