/*
 * Checks the shape maths with no world around it: resolving a shape and pose into world space,
 * closest points, sweeps of rays and spheres, and overlaps. Place does the resolving, and the
 * table tests then compare the results with contacts worked out by hand for chosen faces, edges
 * and corners. The last test compares thousands of random sweeps with a slow search built on
 * ClosestPoint alone. The table for ClosestPoint therefore carries the rest: if it fails, the
 * random comparison says nothing about Sweep.
 */
#include "platform/physics/Geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/physics/NearExpect.h"

namespace lotmerge::physics {
namespace {

// The constructor of glm::quat takes w first, so the default (1, 0, 0, 0) is the identity and not
// a half turn about x.
WorldShape Place(const ColliderShape& shape, const glm::vec3& position = glm::vec3(0.0f),
                 const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                 const glm::vec3& scale = glm::vec3(1.0f)) {
    return geometry::Resolve(shape, Pose{position, rotation, scale});
}

// A positive angle turns +x towards -z: at 90 degrees local +x becomes world -z and local +z
// becomes world +x.
glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Gives 0 for a point inside the shape, because ClosestPoint returns such a point unchanged. The
// result is never negative and does not tell how deep the point lies.
float Distance(const WorldShape& s, const glm::vec3& p) {
    return glm::length(p - geometry::ClosestPoint(s, p));
}

TEST(GeometryTest, ResolveAppliesScaleRotationAndOffset) {
    const WorldShape box =
        Place(ColliderShape::Box({1, 2, 3}, {1, 0, 0}), {10, 0, 0}, AboutY(90), {2, 1, 1});
    // The offset is scaled (x2), then turned: local +x becomes world -z.
    ExpectNear(box.center, {10, 0, -2});
    // Half extents are scaled but stay in the local frame of the box, so the turn does not swap x
    // and z here.
    ExpectNear(box.halfExtents, {2, 2, 3});
    // The bounds do see the turn: world x takes the local z half extent, 10 - 3 to 10 + 3, and
    // world z takes the scaled x one, -2 - 2 to -2 + 2.
    const Aabb b = geometry::Bounds(box);
    ExpectNear(b.min, {7, -2, -4});
    ExpectNear(b.max, {13, 2, 0});

    // A sphere stays round under uneven scale by taking the largest factor, here 3 from y.
    const WorldShape sphere = Place(ColliderShape::Sphere(1.0f), {}, {1, 0, 0, 0}, {1, 3, -2});
    EXPECT_FLOAT_EQ(sphere.radius, 3.0f);

    // Height 4 along y scaled by 2 gives 8; radius 0.5 scaled by max(x, z) = 3 gives 1.5.
    const WorldShape capsule =
        Place(ColliderShape::Capsule(0.5f, 4.0f, Axis::Y), {}, {1, 0, 0, 0}, {3, 2, 1});
    EXPECT_FLOAT_EQ(capsule.radius, 1.5f);
    // The segment joins the centres of the two caps, so each end is half the height less the
    // radius: 8 / 2 - 1.5 = 2.5.
    ExpectNear(capsule.segmentA, {0, -2.5f, 0});
    ExpectNear(capsule.segmentB, {0, 2.5f, 0});

    // A capsule shorter than its diameter is a sphere.
    const WorldShape ball = Place(ColliderShape::Capsule(1.0f, 1.0f, Axis::X));
    // Height 1 is less than the diameter 2, which would make the half length negative. It stops at
    // zero, so both ends meet in the centre.
    ExpectNear(ball.segmentA, ball.segmentB);
}

TEST(GeometryTest, ClosestPointOnEachShape) {
    struct Case {
        const char* name;
        WorldShape shape;
        glm::vec3 query;
        glm::vec3 expected;
    };
    // The height of a capsule includes its caps: with height 3 and radius 0.5 the straight part
    // covers y = -1 to 1 and the tips are at 1.5. The query at y = 0.5 therefore meets the side,
    // and the one at y = 9 the tip.
    const Case cases[] = {
        {"box face", Place(ColliderShape::Box({1, 1, 1})), {5, 0.5f, 0}, {1, 0.5f, 0}},
        {"box corner", Place(ColliderShape::Box({1, 1, 1})), {3, 3, -3}, {1, 1, -1}},
        {"box inside",
         Place(ColliderShape::Box({1, 1, 1})),
         {0.2f, -0.5f, 0.9f},
         {0.2f, -0.5f, 0.9f}},
        // Turned 45 degrees, the corner at local (1, 0, 1) sits on world +x at sqrt(2).
        {"rotated box corner",
         Place(ColliderShape::Box({1, 1, 1}), {}, AboutY(45)),
         {5, 0, 0},
         {std::sqrt(2.0f), 0, 0}},
        {"sphere", Place(ColliderShape::Sphere(2.0f), {1, 1, 1}), {1, 11, 1}, {1, 3, 1}},
        {"sphere inside", Place(ColliderShape::Sphere(2.0f)), {0.5f, 0, 0}, {0.5f, 0, 0}},
        {"capsule side", Place(ColliderShape::Capsule(0.5f, 3.0f)), {4, 0.5f, 0}, {0.5f, 0.5f, 0}},
        {"capsule cap", Place(ColliderShape::Capsule(0.5f, 3.0f)), {0, 9, 0}, {0, 1.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(geometry::ClosestPoint(c.shape, c.query), c.expected);
    }
}

TEST(GeometryTest, RaysHitEachShapeWithSurfaceNormal) {
    struct Case {
        const char* name;
        WorldShape shape;
        glm::vec3 origin;
        glm::vec3 dir;
        float distance;
        glm::vec3 point;
        glm::vec3 normal;
    };
    const float r2 = std::sqrt(2.0f);
    // In the case near the edge, the two faces run back from x = -sqrt(2) at 45 degrees, so at z =
    // 0.1 the surface lies 0.1 farther on, at 5 - 1.414 + 0.1 = 3.686. In the case that meets the
    // turned face squarely, the start is 5 * sqrt(2) = 7.07 from the centre and the face is 1 from
    // it, which leaves 6.07.
    const Case cases[] = {
        {"box face",
         Place(ColliderShape::Box({1, 2, 3})),
         {-5, 1, 2},
         {1, 0, 0},
         4,
         {-1, 1, 2},
         {-1, 0, 0}},
        {"box from above",
         Place(ColliderShape::Box({1, 2, 3}), {0, -2, 0}),
         {0.5f, 10, 0},
         {0, -1, 0},
         10,
         {0.5f, 0, 0},
         {0, 1, 0}},
        // Just beside the turned box's vertical edge at x = -sqrt(2): the face facing -x, +z.
        {"rotated box near its edge",
         Place(ColliderShape::Box({1, 1, 1}), {}, AboutY(45)),
         {-5, 0, 0.1f},
         {1, 0, 0},
         5 - r2 + 0.1f,
         {-r2 + 0.1f, 0, 0.1f},
         {-1 / r2, 0, 1 / r2}},
        {"rotated box face",
         Place(ColliderShape::Box({1, 1, 1}), {}, AboutY(45)),
         {-5, 0, -5},
         {1 / r2, 0, 1 / r2},
         5 * r2 - 1,
         {-1 / r2, 0, -1 / r2},
         {-1 / r2, 0, -1 / r2}},
        {"sphere",
         Place(ColliderShape::Sphere(1.0f), {0, 0, 10}),
         {0, 0, 0},
         {0, 0, 1},
         9,
         {0, 0, 9},
         {0, 0, -1}},
        {"capsule side",
         Place(ColliderShape::Capsule(0.5f, 3.0f)),
         {-5, 0.75f, 0},
         {1, 0, 0},
         4.5f,
         {-0.5f, 0.75f, 0},
         {-1, 0, 0}},
        {"capsule cap",
         Place(ColliderShape::Capsule(0.5f, 3.0f)),
         {0, -9, 0},
         {0, 1, 0},
         7.5f,
         {0, -1.5f, 0},
         {0, -1, 0}},
        {"capsule along x",
         Place(ColliderShape::Capsule(1.0f, 6.0f, Axis::X), {0, 0, 5}),
         {2, 0, 0},
         {0, 0, 1},
         4,
         {2, 0, 4},
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        // Radius 0 makes the sweep a ray. The direction is normalised again because the diagonal
        // in the table is rounded.
        ASSERT_TRUE(geometry::Sweep(c.shape, c.origin, glm::normalize(c.dir), 0.0f, 100.0f, hit));
        EXPECT_NEAR(hit.distance, c.distance, kEps);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        // Out of reach: no hit.
        ShapeHit none;
        // The same ray cut 0.01 short of the contact must miss, which shows that the maximum
        // distance is a real limit and not just a hint.
        EXPECT_FALSE(geometry::Sweep(c.shape, c.origin, glm::normalize(c.dir), 0.0f,
                                     c.distance - 0.01f, none));
    }
}

TEST(GeometryTest, SphereSweepsHitEachShape) {
    struct Case {
        const char* name;
        WorldShape shape;
        glm::vec3 origin;
        glm::vec3 dir;
        float radius;
        float distance;
        glm::vec3 point;
        glm::vec3 normal;
    };
    const float r2 = std::sqrt(2.0f);
    // For the edge, the centre passes 0.3 outside z = 1, so with radius 0.5 it touches sqrt(0.25 -
    // 0.09) = 0.4 before x = -1, after 3.6. The normal is (-0.4, 0, 0.3) / 0.5. The corner is off
    // by 0.3 on two axes, hence 0.09 + 0.09 = 0.18 under the root. For the sphere, the radii add
    // up to 1.5 and the contact lies 1 / 1.5 of the way from its centre to the swept one, so y =
    // 0.5 * 2 / 3 = 1 / 3.
    const Case cases[] = {
        {"box face",
         Place(ColliderShape::Box({1, 1, 1})),
         {-5, 0.3f, 0.2f},
         {1, 0, 0},
         0.5f,
         3.5f,
         {-1, 0.3f, 0.2f},
         {-1, 0, 0}},
        // Passing beside the box's edge at x = -1, z = 1: contact with the rounded edge.
        {"box edge",
         Place(ColliderShape::Box({1, 1, 1})),
         {-5, 0, 1.3f},
         {1, 0, 0},
         0.5f,
         4 - 0.4f,
         {-1, 0, 1},
         {-0.8f, 0, 0.6f}},
        {"box corner",
         Place(ColliderShape::Box({1, 1, 1})),
         {-5, 1 + 0.3f, 1 + 0.3f},
         {1, 0, 0},
         0.5f,
         4 - std::sqrt(0.25f - 0.18f),
         {-1, 1, 1},
         {-std::sqrt(0.07f) / 0.5f, 0.6f, 0.6f}},
        {"rotated box corner",
         Place(ColliderShape::Box({1, 1, 1}), {}, AboutY(45)),
         {-5, 0, 0},
         {1, 0, 0},
         0.5f,
         5 - r2 - 0.5f,
         {-r2, 0, 0},
         {-1, 0, 0}},
        {"sphere",
         Place(ColliderShape::Sphere(1.0f), {0, 0, 10}),
         {0, 0.5f, 0},
         {0, 0, 1},
         0.5f,
         10 - std::sqrt(2.25f - 0.25f),
         {0, 1 / 3.0f, 10 - std::sqrt(2.0f) * 2 / 3.0f},
         {0, 1 / 3.0f, -std::sqrt(8.0f) / 3.0f}},
        {"capsule side",
         Place(ColliderShape::Capsule(0.5f, 3.0f)),
         {-5, 0.75f, 0},
         {1, 0, 0},
         0.25f,
         4.25f,
         {-0.5f, 0.75f, 0},
         {-1, 0, 0}},
        {"capsule along its axis",
         Place(ColliderShape::Capsule(0.5f, 3.0f)),
         {0, 10, 0},
         {0, -1, 0},
         0.5f,
         8.0f,
         {0, 1.5f, 0},
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        ASSERT_TRUE(
            geometry::Sweep(c.shape, c.origin, glm::normalize(c.dir), c.radius, 100.0f, hit));
        EXPECT_NEAR(hit.distance, c.distance, kEps);
        // The point is on the surface of the shape, not at the centre of the swept sphere; the two
        // are one radius apart along the normal.
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
    }
}

// A sphere that passes a shape at exactly its radius touches it; a hair farther misses.
TEST(GeometryTest, GrazingSweepsTouchAtTheRadius) {
    struct Case {
        const char* name;
        WorldShape shape;
        glm::vec3 origin;  // at the grazing height; `away` moves it off
        glm::vec3 away;
        float radius;
    };
    // Each origin is offset by the extent of the shape plus the radius, such as 1 + 0.5 = 1.5 for
    // the box. The capsule is passed at y = 1, exactly where its side turns into the cap.
    const Case cases[] = {
        {"over a box top", Place(ColliderShape::Box({1, 1, 1})), {-5, 1.5f, 0}, {0, 1, 0}, 0.5f},
        {"past a box edge", Place(ColliderShape::Box({1, 1, 1})), {-5, 0, 1.5f}, {0, 0, 1}, 0.5f},
        {"past a turned box corner",
         Place(ColliderShape::Box({1, 1, 1}), {}, AboutY(45)),
         {-5, 0, std::sqrt(2.0f) + 0.5f},
         {0, 0, 1},
         0.5f},
        {"past a sphere", Place(ColliderShape::Sphere(1.0f)), {-5, 0, 1.5f}, {0, 0, 1}, 0.5f},
        {"past a capsule",
         Place(ColliderShape::Capsule(0.5f, 3.0f)),
         {-5, 1.0f, 1.0f},
         {0, 0, 1},
         0.5f},
        {"ray along a box face", Place(ColliderShape::Box({1, 1, 1})), {-5, 1, 0}, {0, 1, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 dir{1, 0, 0};
        ShapeHit hit;
        // The two sweeps run a thousandth to either side of the limit, because at the exact radius
        // rounding could tip the answer either way.
        EXPECT_TRUE(geometry::Sweep(c.shape, c.origin - c.away * 1e-3f, dir, c.radius, 10, hit));
        EXPECT_FALSE(geometry::Sweep(c.shape, c.origin + c.away * 1e-3f, dir, c.radius, 10, hit));
    }
}

TEST(GeometryTest, SweepStartingInsideOrTouchingHitsAtZero) {
    // The half extents differ on each axis, so the depth to each pair of faces differs too and the
    // shallowest face is never in doubt at the starts below.
    const WorldShape box = Place(ColliderShape::Box({1, 2, 3}));
    ShapeHit hit;
    // Centre inside: point is the centre, normal out of the shallowest face (x: depth 0.2).
    ASSERT_TRUE(geometry::Sweep(box, {0.8f, 0, 0}, {0, 0, 1}, 0.3f, 5, hit));
    EXPECT_EQ(hit.distance, 0.0f);
    ExpectNear(hit.point, {0.8f, 0, 0});
    ExpectNear(hit.normal, {1, 0, 0});
    // Ray origin inside: the same rule.
    ASSERT_TRUE(geometry::Sweep(box, {0, -1.9f, 0}, {1, 0, 0}, 0.0f, 5, hit));
    EXPECT_EQ(hit.distance, 0.0f);
    // The start is 0.1 above the bottom face and 1 from the x faces, so the normal points down
    // although the cast goes along x. The direction of travel has no say in it.
    ExpectNear(hit.normal, {0, -1, 0});
    // Centre outside but within the radius: the surface point, normal towards the centre.
    ASSERT_TRUE(geometry::Sweep(box, {1.2f, 0, 0}, {-1, 0, 0}, 0.3f, 5, hit));
    EXPECT_EQ(hit.distance, 0.0f);
    ExpectNear(hit.point, {1, 0, 0});
    ExpectNear(hit.normal, {1, 0, 0});
    // Zero length and zero direction still report the start contact...
    EXPECT_TRUE(geometry::Sweep(box, {1.2f, 0, 0}, {0, 0, 0}, 0.3f, 5, hit));
    EXPECT_TRUE(geometry::Sweep(box, {1.2f, 0, 0}, {1, 0, 0}, 0.3f, 0, hit));
    // ...and nothing else.
    EXPECT_FALSE(geometry::Sweep(box, {1.5f, 0, 0}, {-1, 0, 0}, 0.3f, 0, hit));
    // The gap of 0.5 is more than the radius of 0.3, and a zero direction cannot close it however
    // long the cast is.
    EXPECT_FALSE(geometry::Sweep(box, {1.5f, 0, 0}, {0, 0, 0}, 0.3f, 5, hit));

    const WorldShape capsule = Place(ColliderShape::Capsule(1.0f, 4.0f));
    // The core of this capsule runs from y = -1 to 1. The start is 0.5 beside its upper end, and
    // the normal points from the core to the start, giving +x.
    ASSERT_TRUE(geometry::Sweep(capsule, {0.5f, 1, 0}, {0, 1, 0}, 0.0f, 5, hit));
    EXPECT_EQ(hit.distance, 0.0f);
    ExpectNear(hit.normal, {1, 0, 0});
    // On the core itself no direction is given: against the cast.
    ASSERT_TRUE(geometry::Sweep(capsule, {0, 0.5f, 0}, {0, 0, 1}, 0.0f, 5, hit));
    // The start has no offset from the core to take a direction from. Using the reverse of the
    // cast still yields a unit normal instead of a division by zero.
    ExpectNear(hit.normal, {0, 0, -1});
}

TEST(GeometryTest, SweepsNeverHitBehindTheOrigin) {
    const WorldShape shapes[] = {
        Place(ColliderShape::Box({1, 1, 1})),
        Place(ColliderShape::Box({1, 1, 1}), {}, AboutY(30)),
        Place(ColliderShape::Sphere(1.0f)),
        Place(ColliderShape::Capsule(0.5f, 3.0f, Axis::Z)),
    };
    for (const WorldShape& s : shapes) {
        for (float radius : {0.0f, 0.4f}) {
            ShapeHit hit;
            // The line of the cast, extended backwards, runs through every one of these shapes. A
            // test that accepted a negative distance as a solution would report a hit here.
            EXPECT_FALSE(geometry::Sweep(s, {3, 0.2f, 0.1f}, {1, 0, 0}, radius, 50, hit));
            EXPECT_FALSE(geometry::Sweep(s, {0.1f, -4, 0}, {0, -1, 0}, radius, 50, hit));
        }
    }
}

TEST(GeometryTest, OverlapSphereTouchesAndMeasuresSeparation) {
    const WorldShape box = Place(ColliderShape::Box({1, 1, 1}), {}, AboutY(45));
    // Starts at -1, a value that no separation can have, so the first check below also shows that
    // the call wrote a result.
    float separation = -1.0f;
    // The turned box's corner is at x = sqrt(2).
    EXPECT_TRUE(geometry::OverlapSphere(box, {3, 0, 0}, 3 - std::sqrt(2.0f) + 1e-4f, separation));
    // The separation is measured from the centre to the surface, 3 - 1.414 = 1.586, and does not
    // depend on the radius that was asked for.
    EXPECT_NEAR(separation, 3 - std::sqrt(2.0f), kEps);
    EXPECT_FALSE(geometry::OverlapSphere(box, {3, 0, 0}, 3 - std::sqrt(2.0f) - 1e-3f, separation));
    // With radius 0 the query becomes a test for a point, and a point inside overlaps with
    // separation 0.
    EXPECT_TRUE(geometry::OverlapSphere(box, {0.5f, 0, 0}, 0.0f, separation));
    EXPECT_EQ(separation, 0.0f);

    const WorldShape capsule = Place(ColliderShape::Capsule(0.5f, 3.0f));
    EXPECT_TRUE(geometry::OverlapSphere(capsule, {0, 3, 0}, 2.0f, separation));
    // The tip of the capsule is at y = 1.5, so the gap from y = 3 is 1.5: radius 2 reaches it and
    // radius 1.4 does not.
    EXPECT_NEAR(separation, 1.5f, kEps);
    EXPECT_FALSE(geometry::OverlapSphere(capsule, {0, 3, 0}, 1.4f, separation));
}

// The distance from a moving point to a convex shape is convex along the path, so the first
// contact of a sweep can be found by bracketing the minimum and bisecting: slow, but free of
// the case analysis of the exact tests it checks.
struct Reference {
    bool hit = false;
    // Means something only when hit is true; it stays 0 both for a miss and for a contact at the
    // start.
    float distance = 0.0f;
    float closestGap = 0.0f;  // smallest distance to the shape minus the radius along the path
};

// Finds the point of the path nearest to the shape, decides there whether the sphere touches at
// all, then looks for the first touch before it. The direction must have length 1 for the distance
// to be in world units.
Reference ReferenceSweep(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float r,
                         float maxDistance) {
    auto f = [&](double t) { return Distance(s, o + d * static_cast<float>(t)); };
    Reference ref;
    // A contact at the start is settled first, because the bisection below needs a start that is
    // outside the radius. The gap stored here is that of the start, not the smallest along the
    // path.
    if (f(0) <= r) {
        ref.hit = true;
        ref.closestGap = static_cast<float>(f(0)) - r;
        return ref;
    }
    double lo = 0.0;
    double hi = maxDistance;
    // Each step keeps two thirds of the interval, so 200 steps narrow it down to the limit of
    // double precision.
    for (int i = 0; i < 200; ++i) {
        const double m1 = lo + (hi - lo) / 3.0;
        const double m2 = hi - (hi - lo) / 3.0;
        // On a convex curve the minimum cannot lie beyond the higher of the two probes, so that
        // outer third is dropped. If the path enters the shape, the curve is flat at 0 there and
        // any point of the flat part serves as the minimum.
        if (f(m1) <= f(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    const double tMin = 0.5 * (lo + hi);
    ref.closestGap = static_cast<float>(f(tMin)) - r;
    if (ref.closestGap > 0.0f) return ref;
    // Keeps a where the sphere is still clear and b where it touches. The distance only falls on
    // the way to tMin, so there is a single crossing between them, and halving closes in on the
    // first contact.
    double a = 0.0;
    double b = tMin;
    for (int i = 0; i < 100; ++i) {
        const double m = 0.5 * (a + b);
        (f(m) <= r ? b : a) = m;
    }
    ref.hit = true;
    ref.distance = static_cast<float>(b);
    return ref;
}

TEST(GeometryTest, SweepsAgreeWithAReferenceOnRandomCases) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    auto vec = [&](float scale) { return glm::vec3(unit(rng), unit(rng), unit(rng)) * scale; };
    int hits = 0;
    int checked = 0;
    for (int i = 0; i < 6000; ++i) {
        const int kind = i % 3;
        glm::quat q = glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng)));
        ColliderShape shape = kind == 0   ? ColliderShape::Box({size(rng), size(rng), size(rng)})
                              : kind == 1 ? ColliderShape::Sphere(size(rng))
                                          : ColliderShape::Capsule(size(rng) * 0.5f, size(rng) * 3,
                                                                   static_cast<Axis>(i % 3));
        const WorldShape s = Place(shape, vec(1.0f), q);
        // Aim near the shape so that a good share of the sweeps hit, graze or just miss.
        const glm::vec3 origin = vec(5.0f);
        // The target lies within 2 of zero on each axis and the shape's position within 1, while
        // the origin may be up to 5 away.
        const glm::vec3 dir = glm::normalize(vec(2.0f) - origin);
        const float radius = (i % 4 == 0) ? 0.0f : size(rng) * 0.5f;
        const float maxDistance = 12.0f;

        const Reference ref = ReferenceSweep(s, origin, dir, radius, maxDistance);
        ShapeHit hit;
        const bool got = geometry::Sweep(s, origin, dir, radius, maxDistance, hit);
        // Within rounding of a tangent either answer is right.
        if (std::abs(ref.closestGap) < 1e-3f) continue;
        // Counted after the near-tangent cases are skipped, so the totals at the end cover only
        // the cases that were compared.
        ++checked;
        SCOPED_TRACE(::testing::Message() << "case " << i << " kind " << kind);
        ASSERT_EQ(got, ref.hit);
        if (!got) continue;
        ++hits;
        // Close to grazing, the gap changes slowly along the path, so a tiny error in the gap
        // becomes a larger one in the distance.
        ASSERT_NEAR(hit.distance, ref.distance, 2e-3f);
        const glm::vec3 centre = origin + dir * hit.distance;
        // Contacts at the start are left out, since there the centre may be inside the shape or
        // nearer than one radius, and these relations do not hold.
        if (hit.distance > 0.0f) {
            // The contact lies on the surface, a radius from the centre, along the normal.
            EXPECT_NEAR(Distance(s, hit.point), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::length(centre - hit.point), radius, 1e-3f);
            if (radius > 0.0f) ExpectNear(hit.point + hit.normal * radius, centre, 2e-3f);
        }
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
        // The normal faces the incoming sweep.
        if (hit.distance > 0.0f) {
            // The small allowance is for sweeps that nearly graze, where the normal is almost at a
            // right angle to the direction.
            EXPECT_LE(glm::dot(hit.normal, dir), 1e-3f);
        }
    }
    // The generator gives a fair mix, so the comparison means something.
    EXPECT_GT(checked, 5000);
    EXPECT_GT(hits, 1000);
    // Requires more than 1000 misses, as the line above requires more than 1000 hits, so a Sweep
    // that gave the same answer each time could not pass.
    EXPECT_LT(hits, checked - 1000);
}

}  // namespace
}  // namespace lotmerge::physics
