/*
 * Drives a CollisionWorld through its public calls and checks what ray casts, sphere casts and
 * overlap queries report after colliders are created, moved, masked, disabled or destroyed. The
 * fixture gives each test a fresh world, with helpers that build boxes and balls and turn a sphere
 * cast into a list of ids, so that whole results can be compared in order. The last test swaps
 * hand-worked answers for a second search that tries the tracked colliders one by one with the
 * same geometry routines. A difference there points at the tree, the filters or the ordering, not
 * at the shape maths.
 */
#include "platform/physics/CollisionWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/NearExpect.h"

namespace lotmerge::physics {
namespace {

const glm::vec3 kRight{1, 0, 0};

// Rotation, scale, trigger and enabled keep the defaults of ColliderDesc; a test that needs
// another value sets it on the returned copy before Create, as the disabled and trigger tests do.
ColliderDesc Desc(const ColliderShape& shape, const glm::vec3& position, std::uint32_t layer = 0,
                  std::uint64_t user = 0) {
    ColliderDesc d;
    d.shape = shape;
    d.pose.position = position;
    d.layer = layer;
    d.user = UserHandle{user};
    return d;
}

class CollisionWorldTest : public ::testing::Test {
protected:
    // The size is given as half extents, so the default is a cube of side 1: placed at x = 3, it
    // has its near face at x = 2.5.
    ColliderId Box(const glm::vec3& position, const glm::vec3& half = glm::vec3(0.5f),
                   std::uint32_t layer = 0) {
        return world.Create(Desc(ColliderShape::Box(half), position, layer));
    }
    ColliderId Ball(const glm::vec3& position, float radius = 0.5f, std::uint32_t layer = 0) {
        return world.Create(Desc(ColliderShape::Sphere(radius), position, layer));
    }

    // The ids keep the order of the hits, so comparing two lists also checks the sorting. A list
    // can be no longer than the HitBuffer holds.
    std::vector<ColliderId> Cast(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                 float distance, LayerMask mask = kAllLayers) {
        HitBuffer hits;
        // The returned count is the only mark of which entries belong to this cast, so the loop
        // stops at n and not at the size of the buffer.
        const std::size_t n = world.SphereCast(origin, radius, dir, distance, hits, mask);
        std::vector<ColliderId> ids;
        for (std::size_t i = 0; i < n; ++i)
            ids.push_back(hits[i].collider);
        return ids;
    }

    // The framework builds a new fixture for each test, so no collider carries over and the index
    // checks can rely on an empty start.
    CollisionWorld world;
};

TEST_F(CollisionWorldTest, HitsCarryTheColliderItsHandleAndTheContact) {
    int owner = 0;
    ColliderDesc d = Desc(ColliderShape::Box({1, 1, 1}), {5, 0, 0});
    // The handle carries the address of a local variable, and getting the same address back from
    // both hits and overlaps shows that it passes through unchanged.
    d.user = UserHandle::FromPointer(&owner);
    const ColliderId id = world.Create(d);
    ASSERT_TRUE(id.IsValid());

    HitBuffer hits;
    // The near face is at x = 5 - 1 = 4. The distance is how far the centre travels, 4 - 0.5 =
    // 3.5, while the point lies on the box itself at x = 4.
    ASSERT_EQ(world.SphereCast({0, 0, 0}, 0.5f, kRight, 10, hits), 1u);
    EXPECT_EQ(hits[0].collider, id);
    EXPECT_EQ(hits[0].user.AsPointer<int>(), &owner);
    EXPECT_NEAR(hits[0].distance, 3.5f, kEps);
    ExpectNear(hits[0].point, {4, 0, 0});
    ExpectNear(hits[0].normal, {-1, 0, 0});

    RaycastHit ray;
    // The direction has length 2, yet the expected distance is 4 world units; counted in multiples
    // of the direction it would be 2.
    ASSERT_TRUE(world.Raycast({0, 0.5f, 0}, {2, 0, 0}, 10, ray));  // any length of direction
    EXPECT_NEAR(ray.distance, 4.0f, kEps);
    ExpectNear(ray.point, {4, 0.5f, 0});

    OverlapBuffer overlaps;
    // The sphere reaches from x = 2 exactly to the face at x = 4, so touching counts as overlap.
    // The distance runs from the centre to the surface, 2, without the radius taken off.
    ASSERT_EQ(world.OverlapSphere({2, 0, 0}, 2.0f, overlaps), 1u);
    EXPECT_EQ(overlaps[0].collider, id);
    EXPECT_EQ(overlaps[0].user.AsPointer<int>(), &owner);
    EXPECT_NEAR(overlaps[0].distance, 2.0f, kEps);
}

// A cast that starts inside one collider reports it first, at distance 0, then the rest.
TEST_F(CollisionWorldTest, ACastStartingInsideABoxReportsItAtZero) {
    // The start at x = 1.5 is 0.5 deep from the +x face, 1 from the y faces and 2 from the z
    // faces. The normal is that of the shallowest face, hence +x, although the cast moves that way
    // too.
    const ColliderId road = Box({0, 0, 0}, {2, 1, 2});
    const ColliderId ahead = Box({6, 0, 0});
    HitBuffer hits;
    ASSERT_EQ(world.SphereCast({1.5f, 0, 0}, 0.3f, kRight, 10, hits), 2u);
    EXPECT_EQ(hits[0].collider, road);
    // Compared exactly, because a start contact is reported as 0 itself and not as a small rounded
    // number.
    EXPECT_EQ(hits[0].distance, 0.0f);
    ExpectNear(hits[0].point, {1.5f, 0, 0});
    ExpectNear(hits[0].normal, {1, 0, 0});
    EXPECT_EQ(hits[1].collider, ahead);
    EXPECT_NEAR(hits[1].distance, 5.5f - 1.5f - 0.3f, kEps);

    RaycastHit ray;
    ASSERT_TRUE(world.Raycast({1.5f, 0, 0}, kRight, 10, ray));
    EXPECT_EQ(ray.collider, road);
    EXPECT_EQ(ray.distance, 0.0f);
}

TEST_F(CollisionWorldTest, LayerMasksChooseTheColliders) {
    const ColliderId on0 = Box({3, 0, 0}, glm::vec3(0.5f), 0);
    const ColliderId on3 = Box({5, 0, 0}, glm::vec3(0.5f), 3);
    const ColliderId on31 = Box({7, 0, 0}, glm::vec3(0.5f), 31);
    struct Case {
        LayerMask mask;
        std::vector<ColliderId> expected;
    };
    // Layer 31 is the highest one allowed, layer 4 holds no collider, and an empty mask selects
    // nothing rather than everything. The expected ids are listed by distance along x, as both
    // kinds of cast return them.
    const Case cases[] = {
        {kAllLayers, {on0, on3, on31}},
        {LayerBit(3), {on3}},
        {LayerBit(0) | LayerBit(31), {on0, on31}},
        {LayerBit(4), {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask);
        EXPECT_EQ(Cast({0, 0, 0}, 0.2f, kRight, 20, c.mask), c.expected);

        HitBuffer hits;
        const std::size_t n = world.RaycastAll({0, 0, 0}, kRight, 20, hits, c.mask);
        ASSERT_EQ(n, c.expected.size());
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(hits[i].collider, c.expected[i]);

        OverlapBuffer overlaps;
        // The sphere spans x = 2 to 8 and so reaches all three boxes. Only the count is compared,
        // since the order differs from the casts: the middle box contains the centre and comes
        // first at distance 0, and the outer two tie at 1.5.
        const std::size_t m = world.OverlapSphere({5, 0, 0}, 3.0f, overlaps, c.mask);
        ASSERT_EQ(m, c.expected.size());
    }
}

TEST_F(CollisionWorldTest, AFullBufferKeepsTheNearestHitsInOrder) {
    // Twenty balls on a line, created out of order so that index order is not distance order.
    std::vector<int> slots(20);
    // 7 and 20 share no factor, so the slots 0, 7, 14, 1, 8 and so on visit each of the twenty
    // exactly once and leave no empty entry in bySlot.
    for (int i = 0; i < 20; ++i)
        slots[i] = (i * 7) % 20;
    std::vector<ColliderId> bySlot(20);
    for (int slot : slots)
        bySlot[slot] = Ball({2.0f + 2.0f * slot, 0, 0}, 0.5f);

    HitBuffer hits;
    // All twenty balls lie on the path, so the buffer is full as long as kHitBufferCapacity is at
    // most 20. A larger capacity needs more balls here, and the loop below would read past bySlot.
    ASSERT_EQ(world.SphereCast({0, 0, 0}, 0.25f, kRight, 100, hits), kHitBufferCapacity);
    for (std::size_t i = 0; i < kHitBufferCapacity; ++i) {
        EXPECT_EQ(hits[i].collider, bySlot[i]) << i;
        // The two radii add up to 0.5 + 0.25 = 0.75, so slot 0 at x = 2 is hit at 1.25 and slot 1
        // at x = 4 is hit at 3.25.
        EXPECT_NEAR(hits[i].distance, 2.0f + 2.0f * static_cast<float>(i) - 0.75f, kEps);
    }
    // The limit comes from the span that is passed in, so a short array gets the four nearest hits
    // and not the first four found.
    std::array<RaycastHit, 4> few;
    ASSERT_EQ(world.RaycastAll({0, 0, 0}, kRight, 100, few), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(few[i].collider, bySlot[i]);

    std::array<OverlapHit, 3> near;
    // A radius of 100 takes in every ball, the farthest surface being at 39.5, so the three
    // entries have to be chosen by distance.
    ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 100.0f, near), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(near[i].collider, bySlot[i]);

    // An empty span is a valid argument: nothing can be stored, so the count is 0 although the
    // path is full of balls.
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.25f, kRight, 100, std::span<RaycastHit>()), 0u);
}

TEST_F(CollisionWorldTest, EqualDistancesAreOrderedByIndexWhateverTheTreeLooksLike) {
    // Four boxes all containing the start, and two balls mirrored about the cast line.
    std::vector<ColliderId> ids;
    // The boxes sit at x = 0 to 0.3 with half size 0.5, so each contains the origin and all four
    // tie at distance 0.
    for (int i = 0; i < 4; ++i)
        ids.push_back(Box({0.1f * static_cast<float>(i), 0, 0}));
    // The balls are 1 off the line and the radii add up to 0.6 + 0.5 = 1.1, so both are hit, at
    // the same 5 - sqrt(1.21 - 1), about 4.54. Only the index can separate them.
    ids.push_back(Ball({5, 0, 1}));
    ids.push_back(Ball({5, 0, -1}));
    // These fillers start at x = 50, far beyond the cast length of 10. They only give the tree
    // some size and never show up in the results.
    for (int i = 0; i < 200; ++i)
        Box({50.0f + static_cast<float>(i), 0, 0});
    const std::vector<ColliderId> before = Cast({0, 0, 0}, 0.6f, kRight, 10);
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(before, ids);  // the boxes at 0 by index, then the two balls by index

    // Reshape the tree: move the boxes away and back in another order.
    for (int i = 3; i >= 0; --i)
        world.SetPose(ids[i], Pose{{500, 0, 0}});
    for (int i = 0; i < 4; ++i)
        world.SetPose(ids[i], Pose{{0.1f * static_cast<float>(i), 0, 0}});
    EXPECT_EQ(Cast({0, 0, 0}, 0.6f, kRight, 10), before);
}

TEST_F(CollisionWorldTest, ZeroLengthCastsFindOnlyWhatTouchesTheStart) {
    const ColliderId touching = Box({0.7f, 0, 0});  // face at 0.2, within the radius 0.25
    Box({3, 0, 0});
    for (float distance : {0.0f, 10.0f}) {
        // Each case removes one half of the motion: first length 0 with a good direction, then
        // length 10 with a zero direction. Both must act as a test at the start point alone.
        const glm::vec3 dir = distance == 0.0f ? kRight : glm::vec3(0.0f);
        SCOPED_TRACE(distance);
        HitBuffer hits;
        ASSERT_EQ(world.SphereCast({0, 0, 0}, 0.25f, dir, distance, hits), 1u);
        EXPECT_EQ(hits[0].collider, touching);
        EXPECT_EQ(hits[0].distance, 0.0f);
        ExpectNear(hits[0].point, {0.2f, 0, 0});
        ExpectNear(hits[0].normal, {-1, 0, 0});
        // A ray has no radius to bridge the gap of 0.2 to the face, so the same start touches
        // nothing.
        EXPECT_EQ(world.RaycastAll({0, 0, 0}, dir, distance, hits), 0u);
    }
}

TEST_F(CollisionWorldTest, DisabledCollidersAreNeverReported) {
    const ColliderId id = Box({3, 0, 0});
    ASSERT_TRUE(world.SetEnabled(id, false));
    HitBuffer hits;
    OverlapBuffer overlaps;
    RaycastHit ray;
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.5f, kRight, 10, hits), 0u);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kRight, 10, ray));
    EXPECT_EQ(world.OverlapSphere({3, 0, 0}, 1.0f, overlaps), 0u);
    // The start lies inside the disabled box, so the contact check at the start has to skip it
    // just as the sweep does.
    EXPECT_EQ(world.SphereCast({3, 0, 0}, 0.5f, kRight, 0, hits), 0u);
    // Its geometry is still there to ask about, and it comes back when enabled.
    ASSERT_TRUE(world.ClosestPoint(id, {0, 0, 0}).has_value());
    // The ASSERT above comes first because dereferencing an empty optional is undefined.
    ExpectNear(*world.ClosestPoint(id, {0, 0, 0}), {2.5f, 0, 0});
    // A disabled collider that moves is found at its new place once enabled.
    world.SetPose(id, Pose{{6, 0, 0}});
    ASSERT_TRUE(world.SetEnabled(id, true));
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kRight, 10, ray));
    // The face at the new place is at 6 - 0.5 = 5.5; a distance of 2.5 would mean that the move
    // made while disabled was lost.
    EXPECT_NEAR(ray.distance, 5.5f, kEps);

    // Created disabled.
    ColliderDesc d = Desc(ColliderShape::Sphere(1), {0, 0, 0});
    // The flag has to be respected by Create itself, not only by SetEnabled. The query centre lies
    // inside this sphere, and the enabled box at x = 6 is out of reach.
    d.enabled = false;
    world.Create(d);
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.5f, overlaps), 0u);
}

TEST_F(CollisionWorldTest, AMovedColliderIsFoundWhereItIsNow) {
    // The fillers along z = -10 stay clear of every query below, so each count concerns the car
    // alone.
    const ColliderId car = Box({0, 0, 10});
    for (int i = 0; i < 100; ++i)
        Box({static_cast<float>(i) * 3.0f, 0, -10});
    OverlapBuffer overlaps;
    // A car driving along z in small steps, then jumping across the map.
    for (int frame = 0; frame <= 60; ++frame) {
        // The car goes from z = 10 to 16 in steps of 0.1. It reaches only 0.5 from its centre and
        // the query adds 0.1, so a tree entry left at the start would be missed after a few
        // frames.
        const glm::vec3 at{0, 0, 10.0f + 0.1f * static_cast<float>(frame)};
        ASSERT_TRUE(world.SetPose(car, Pose{at}));
        ASSERT_EQ(world.OverlapSphere(at, 0.1f, overlaps), 1u) << frame;
        EXPECT_EQ(overlaps[0].collider, car);
    }
    world.SetPose(car, Pose{{200, 0, 200}});
    // z = 16 is where the drive ended; a hit there would come from a position that was not removed
    // by the jump.
    EXPECT_EQ(world.OverlapSphere({0, 0, 16}, 2.0f, overlaps), 0u);
    ASSERT_EQ(world.OverlapSphere({200, 0, 200}, 0.1f, overlaps), 1u);
    EXPECT_EQ(overlaps[0].collider, car);
    // An empty string is the answer for a tree in good order; any other text is printed by the
    // failed comparison.
    EXPECT_EQ(world.BroadPhase().Validate(), "");

    // Turning and growing count too.
    world.SetPose(car, Pose{{200, 0, 200}, glm::angleAxis(glm::radians(90.0f), kRight)});
    world.SetShape(car, ColliderShape::Box({0.5f, 0.5f, 4.0f}));  // now 4 long along world y
    EXPECT_EQ(world.OverlapSphere({200, 3.5f, 200}, 0.1f, overlaps), 1u);
}

TEST_F(CollisionWorldTest, TriggersAreReportedUnlessIgnored) {
    ColliderDesc d = Desc(ColliderShape::Sphere(1), {5, 0, 0});
    d.isTrigger = true;
    const ColliderId trigger = world.Create(d);
    const ColliderId solid = Ball({8, 0, 0});
    HitBuffer hits;
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.1f, kRight, 20, hits), 2u);
    // Whether triggers count is chosen per query, and the default includes them. The solid ball
    // must move up to entry 0, leaving no gap where the trigger was.
    ASSERT_EQ(
        world.SphereCast({0, 0, 0}, 0.1f, kRight, 20, hits, kAllLayers, QueryTriggers::Ignore), 1u);
    EXPECT_EQ(hits[0].collider, solid);
    // Clearing the flag takes effect on the next query, with no need to create the collider again.
    world.SetTrigger(trigger, false);
    EXPECT_EQ(
        world.SphereCast({0, 0, 0}, 0.1f, kRight, 20, hits, kAllLayers, QueryTriggers::Ignore), 2u);
}

TEST_F(CollisionWorldTest, RaycastTakesTheNearestAndRaycastAllEveryHit) {
    // Created first so that it has the lower index; a search that stopped at the first collider
    // found could otherwise pass by luck.
    const ColliderId far = Box({9, 0, 0});
    const ColliderId near = world.Create(Desc(ColliderShape::Capsule(0.5f, 2, Axis::Z), {4, 0, 0}));
    RaycastHit ray;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kRight, 20, ray));
    EXPECT_EQ(ray.collider, near);
    EXPECT_NEAR(ray.distance, 3.5f, kEps);
    // The surface of the capsule is at 4 - 0.5 = 3.5, just past a reach of 3.4. The cast to the
    // other side has both colliders behind it.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kRight, 3.4f, ray));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, -kRight, 20, ray));
    HitBuffer hits;
    // An infinite length is a valid input, unlike a negative one, and the distances of the hits
    // stay finite.
    ASSERT_EQ(world.RaycastAll({0, 0, 0}, kRight, std::numeric_limits<float>::infinity(), hits),
              2u);
    EXPECT_EQ(hits[1].collider, far);
    EXPECT_NEAR(hits[1].distance, 8.5f, kEps);
}

TEST_F(CollisionWorldTest, OverlapsAreOrderedByDistanceFromTheCentre) {
    const ColliderId a = Ball({3, 0, 0}, 0.5f);             // 2.5 away
    const ColliderId b = Box({0, 0, 0}, {1, 1, 1});         // contains the centre
    const ColliderId c = Ball({0, 2, 0}, 0.5f);             // 1.5 away
    // 3.5 - 0.5 = 3 has no rounding error in float, so this really tests the limit case where the
    // gap equals the radius.
    const ColliderId touching = Ball({0, -3.5f, 0}, 0.5f);  // exactly 3 away
    Ball({0, 0, 5}, 0.5f);                                  // out of reach
    OverlapBuffer hits;
    // The expected order b, c, a, touching differs from the order of creation, so index order
    // cannot pass for distance order.
    ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, hits), 4u);
    EXPECT_EQ(hits[0].collider, b);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider, c);
    EXPECT_EQ(hits[2].collider, a);
    EXPECT_EQ(hits[3].collider, touching);
}

TEST_F(CollisionWorldTest, ClosestPointOnTheColliderAndOnItsBounds) {
    ColliderDesc d = Desc(ColliderShape::Box({1, 1, 1}), {0, 0, 0});
    d.pose.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const ColliderId id = world.Create(d);
    // The corner at local x = 1, z = 1 is sqrt(2) from the y axis, and the turn by 45 degrees
    // brings it onto the world x axis.
    const float r2 = std::sqrt(2.0f);
    ExpectNear(*world.ClosestPoint(id, {5, 0, 0}), {r2, 0, 0});
    // A point inside is its own closest point; it is not pushed out to the surface.
    ExpectNear(*world.ClosestPoint(id, {0.2f, 0.3f, 0.1f}), {0.2f, 0.3f, 0.1f});
    // The bounds of the turned box reach sqrt(2) on x and z.
    ExpectNear(*world.ClosestPointOnBounds(id, {5, 0, 5}), {r2, 0, r2});
    ExpectNear(*world.ClosestPointOnBounds(id, {0.2f, 0.3f, 0.1f}), {0.2f, 0.3f, 0.1f});
    world.Destroy(id);
    EXPECT_FALSE(world.ClosestPoint(id, {0, 0, 0}).has_value());
    EXPECT_FALSE(world.ClosestPointOnBounds(id, {0, 0, 0}).has_value());
}

TEST_F(CollisionWorldTest, BadDescriptionsAndValuesAreLoggedAndRefused) {
    log::SetConsoleEnabled(false);
    // The sink has to exist before the first bad call, since the checks below look for the
    // messages in it.
    log::CaptureSink sink;
    ColliderDesc bad = Desc(ColliderShape::Sphere(1), {0, 0, 0}, 32);
    EXPECT_FALSE(world.Create(bad).IsValid());
    EXPECT_TRUE(sink.Contains(log::Level::Error, "layer 32 is outside 0..31"));
    EXPECT_FALSE(world.Create(Desc(ColliderShape::Sphere(-1), {0, 0, 0})).IsValid());
    EXPECT_TRUE(sink.Contains(log::Level::Error, "radius must be finite and >= 0"));
    // One negative half extent is enough to refuse the box, even though the other two are good.
    EXPECT_FALSE(world.Create(Desc(ColliderShape::Box({1, -1, 1}), {0, 0, 0})).IsValid());
    EXPECT_FALSE(world
                     .Create(Desc(ColliderShape::Box({1, 1, 1}),
                                  {std::numeric_limits<float>::quiet_NaN(), 0, 0}))
                     .IsValid());
    EXPECT_TRUE(sink.Contains(log::Level::Error, "position is not finite"));
    // A refused Create must leave nothing behind, not even a collider that is counted but cannot
    // be reached.
    EXPECT_EQ(world.ColliderCount(), 0u);

    const ColliderId id = Box({3, 0, 0});
    // A quaternion of length zero cannot be normalised, so it stands for no rotation at all and
    // the whole pose is refused, position included.
    EXPECT_FALSE(world.SetPose(id, Pose{{0, 0, 0}, glm::quat(0, 0, 0, 0)}));
    EXPECT_TRUE(sink.Contains(log::Level::Error, "rotation is zero"));
    EXPECT_FALSE(world.SetLayer(id, 40));
    EXPECT_FALSE(world.SetShape(id, ColliderShape::Capsule(1, -2)));
    // A refused setter keeps the old value: the box has not moved to the origin, and its layer is
    // still 0.
    EXPECT_EQ(world.Find(id)->pose.position, glm::vec3(3, 0, 0));
    EXPECT_EQ(world.Find(id)->layer, 0u);

    // Queries with bad values find nothing rather than garbage.
    HitBuffer hits;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(world.SphereCast({0, 0, 0}, -1.0f, kRight, 10, hits), 0u);
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.5f, kRight, -1.0f, hits), 0u);
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.5f, {nan, 0, 0}, 10, hits), 0u);
    EXPECT_EQ(world.RaycastAll({nan, 0, 0}, kRight, 10, hits), 0u);
    OverlapBuffer overlaps;
    // The centre lies inside the box, so any valid radius would find it; only the NaN accounts for
    // the empty result.
    EXPECT_EQ(world.OverlapSphere({3, 0, 0}, nan, overlaps), 0u);
    // The same cast with good values hits the box, which shows that the zeros above come from the
    // bad arguments and not from an empty path.
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.5f, kRight, 10, hits), 1u);
}

TEST_F(CollisionWorldTest, StaleIdsAreRefused) {
    const ColliderId old = Box({3, 0, 0});
    ASSERT_TRUE(world.Destroy(old));
    EXPECT_FALSE(world.Destroy(old));
    EXPECT_FALSE(world.SetPose(old, Pose{}));
    EXPECT_EQ(world.Find(old), nullptr);
    const ColliderId reused = Box({3, 0, 0});
    // The freed index is handed out again, so an index alone does not identify a collider. The ids
    // must still differ, or the old owner could act on the new box.
    EXPECT_EQ(reused.index, old.index);
    EXPECT_NE(reused, old);
    EXPECT_FALSE(world.IsAlive(old));
    // If only the index were checked, this call would switch off the new collider through an id
    // that no longer owns it.
    EXPECT_FALSE(world.SetEnabled(old, false));
    EXPECT_TRUE(world.IsAlive(reused));

    world.Clear();
    EXPECT_FALSE(world.IsAlive(reused));
    EXPECT_EQ(world.ColliderCount(), 0u);
    HitBuffer hits;
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.5f, kRight, 10, hits), 0u);
    // After Clear the indices begin at 0 again, as in a new world.
    EXPECT_EQ(Box({3, 0, 0}).index, 0u);
}

// Brute force with the same exact tests: every collider in turn, all hits sorted by the
// documented order and cut to the buffer. The world must give exactly that.
class BruteForce {
public:
    // Keeps a reference, so the world must outlive this object, and every query sees the current
    // state of the colliders.
    explicit BruteForce(const CollisionWorld& world) : _world(world) {}

    // Ids are never taken out. A destroyed one stays in the list, but Find returns null for it
    // even when its index is in use again, so it is skipped and not counted twice.
    void Track(ColliderId id) { _ids.push_back(id); }

    std::vector<RaycastHit> Cast(const glm::vec3& o, float r, const glm::vec3& d, float maxD,
                                 LayerMask mask, std::size_t cap) const {
        std::vector<RaycastHit> all;
        // The direction must not be zero here, as normalize would divide by its length. With a
        // unit direction the distances come out in world units.
        const glm::vec3 dir = glm::normalize(d);
        for (ColliderId id : _ids) {
            const ColliderDesc* desc = _world.Find(id);
            // The trigger flag is not looked at, so this matches only queries that use the default
            // and report triggers.
            if (desc == nullptr || !desc->enabled || (LayerBit(desc->layer) & mask) == 0) continue;
            ShapeHit sh;
            if (geometry::Sweep(*_world.FindWorldShape(id), o, dir, r, maxD, sh)) {
                all.push_back(RaycastHit{id, desc->user, sh.point, sh.normal, sh.distance});
            }
        }
        // Live colliders have different indices, so no two hits compare equal and the unstable
        // std::sort still gives one fixed order.
        std::sort(all.begin(), all.end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance != b.distance ? a.distance < b.distance
                                            : a.collider.index < b.collider.index;
        });
        // Cutting has to follow sorting, or the hits kept would depend on the order of tracking
        // instead of on distance.
        if (all.size() > cap) all.resize(cap);
        return all;
    }

    std::vector<OverlapHit> Overlap(const glm::vec3& c, float r, LayerMask mask,
                                    std::size_t cap) const {
        std::vector<OverlapHit> all;
        for (ColliderId id : _ids) {
            const ColliderDesc* desc = _world.Find(id);
            if (desc == nullptr || !desc->enabled || (LayerBit(desc->layer) & mask) == 0) continue;
            float sep = 0.0f;
            if (geometry::OverlapSphere(*_world.FindWorldShape(id), c, r, sep)) {
                all.push_back(OverlapHit{id, desc->user, sep});
            }
        }
        std::sort(all.begin(), all.end(), [](const OverlapHit& a, const OverlapHit& b) {
            return a.distance != b.distance ? a.distance < b.distance
                                            : a.collider.index < b.collider.index;
        });
        if (all.size() > cap) all.resize(cap);
        return all;
    }

private:
    const CollisionWorld& _world;
    std::vector<ColliderId> _ids;
};

TEST(CollisionWorldBruteForceTest, QueriesOnABusyMapMatchBruteForce) {
    // The fixed seed repeats the same run on a given library. The standard leaves the output of
    // the distributions open, so another library may build another map; the comparison does not
    // depend on which.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-60.0f, 60.0f);
    std::uniform_real_distribution<float> size(0.2f, 2.5f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    CollisionWorld world;
    BruteForce brute(world);
    std::vector<ColliderId> ids;
    auto randomPose = [&] {
        Pose p;
        // Heights stay within 2 of zero while x and z spread over 120, which gives a flat, crowded
        // map.
        p.position = {pos(rng), unit(rng) * 2.0f, pos(rng)};
        p.rotation = glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng)));
        return p;
    };
    for (int i = 0; i < 3000; ++i) {
        ColliderDesc d;
        const int kind = i % 3;
        d.shape = kind == 0   ? ColliderShape::Box({size(rng), size(rng), size(rng)})
                  : kind == 1 ? ColliderShape::Sphere(size(rng))
                              : ColliderShape::Capsule(size(rng) * 0.5f, size(rng) * 2.0f);
        d.pose = randomPose();
        d.layer = static_cast<std::uint32_t>(rng() % 4);
        // About one collider in ten starts disabled, so the filter is at work from the first
        // round.
        d.enabled = rng() % 10 != 0;
        // Counting from 1 keeps each handle apart from the others and from the 0 that Desc uses by
        // default.
        d.user = UserHandle{static_cast<std::uint64_t>(i + 1)};
        ids.push_back(world.Create(d));
        brute.Track(ids.back());
    }
    // A large ground under everything, as the maps have.
    ids.push_back(world.Create(Desc(ColliderShape::Box({100, 0.5f, 100}), {0, -3, 0}, 1)));
    brute.Track(ids.back());

    std::size_t castsWithHits = 0;
    std::size_t fullBuffers = 0;
    auto check = [&](int round) {
        for (int q = 0; q < 300; ++q) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " query " << q);
            const glm::vec3 o{pos(rng), unit(rng) * 4.0f, pos(rng)};
            glm::vec3 d{unit(rng), unit(rng) * 0.3f, unit(rng)};
            // Every fifth cast goes straight down, the direction most likely to meet the wide
            // ground.
            if (q % 5 == 0) d = {0, -1, 0};
            const float r = q % 3 == 0 ? 0.0f : size(rng) * 0.4f;
            // Every seventh cast has length 0 and reports only what touches the start; the others
            // run between 4 and 50 units.
            const float maxD = q % 7 == 0 ? 0.0f : size(rng) * 20.0f;
            const LayerMask mask = q % 4 == 0 ? kAllLayers : LayerBit(rng() % 4) | LayerBit(1);
            // A capacity of 3 is easily exceeded, so half the queries test which hits survive when
            // there are too many.
            const std::size_t cap = q % 2 == 0 ? kHitBufferCapacity : 3;

            std::vector<RaycastHit> got(cap);
            // The argument is evaluated first: the cast writes into the full-size vector, and only
            // then is it shrunk to the number of hits.
            got.resize(world.SphereCast(o, r, d, maxD, got, mask));
            const std::vector<RaycastHit> want = brute.Cast(o, r, d, maxD, mask, cap);
            ASSERT_EQ(got.size(), want.size());
            castsWithHits += got.empty() ? 0 : 1;
            fullBuffers += got.size() == cap ? 1 : 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].collider, want[i].collider);
                EXPECT_EQ(got[i].user, want[i].user);
                // Exact equality is intended. Both sides run the same geometry on the same
                // collider, and the order of ties holds only if the distances agree to the last
                // bit.
                EXPECT_EQ(got[i].distance, want[i].distance);
                EXPECT_EQ(got[i].point, want[i].point);
            }

            std::vector<OverlapHit> overlaps(cap);
            const float overlapR = size(rng) * 2.0f;
            overlaps.resize(world.OverlapSphere(o, overlapR, overlaps, mask));
            const std::vector<OverlapHit> wantOverlaps = brute.Overlap(o, overlapR, mask, cap);
            ASSERT_EQ(overlaps.size(), wantOverlaps.size());
            for (std::size_t i = 0; i < overlaps.size(); ++i) {
                EXPECT_EQ(overlaps[i].collider, wantOverlaps[i].collider);
            }
        }
    };
    check(0);
    // Move, re-layer, toggle, reshape and replace a part of the map, then ask again.
    for (int round = 1; round <= 3; ++round) {
        // The step is drawn anew each time, 1 to 5 and 3 on average, so each round changes about a
        // third of the map.
        for (std::size_t i = 0; i < ids.size(); i += 1 + rng() % 5) {
            switch (rng() % 5) {
                case 0:
                    world.SetPose(ids[i], randomPose());
                    break;
                case 1: {
                    Pose p = world.Find(ids[i])->pose;
                    // A shift of at most 0.3 per axis tests small moves, while case 0 throws the
                    // collider to any place on the map.
                    p.position += glm::vec3(unit(rng), 0, unit(rng)) * 0.3f;
                    world.SetPose(ids[i], p);
                    break;
                }
                case 2:
                    world.SetEnabled(ids[i], !world.Find(ids[i])->enabled);
                    break;
                case 3:
                    world.SetLayer(ids[i], static_cast<std::uint32_t>(rng() % 4));
                    break;
                case 4:
                    world.Destroy(ids[i]);
                    // The new id must replace the old one in the list, because later rounds
                    // dereference Find(ids[i]), which is null for a destroyed collider.
                    ids[i] =
                        world.Create(Desc(ColliderShape::Sphere(size(rng)), randomPose().position));
                    brute.Track(ids[i]);
                    break;
            }
        }
        // Checked before the queries, so that a damaged tree is reported as such and not as
        // hundreds of wrong hits.
        ASSERT_EQ(world.BroadPhase().Validate(), "");
        check(round);
    }
    // The map is busy enough that the comparison covers hits and full buffers.
    EXPECT_GT(castsWithHits, 400u);
    EXPECT_GT(fullBuffers, 100u);
}

}  // namespace
}  // namespace lotmerge::physics
