/*
 * Checks driving, point movement, delays, turning and following with hand-computed results.
 * Fixture tests build entities from components, tick a small world and read Position and Rotation
 * back, so they also cover how the systems work together within one tick. The RotateTowards tests
 * call the turning functions directly, without a world. Results that must land on or keep a value
 * are mostly compared exactly, computed ones within a tolerance. SetUp spends one tick on starting
 * the clock, so the first tick inside a test is a full step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/settings/Settings.h"
#include "frame/Components.h"
#include "traffic/MovementDelaySystem.h"
#include "traffic/MovementTimingWorld.h"
#include "traffic/RotateTowardsDirectionSystem.h"

namespace lotmerge::traffictest {

using HybridTransformations::Position;
using HybridTransformations::Rotation;
using namespace Movement;

namespace {

constexpr float kPi = 3.14159265f;

// A positive angle swings forward from +z towards +x, so a quarter turn faces +x and a negative
// angle leans towards -x.
glm::quat AroundY(float radians) {
    return glm::angleAxis(radians, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::vec3 ForwardOf(const glm::quat& q) {
    return q * glm::vec3(0.0f, 0.0f, 1.0f);
}

// Full rotation angle between two orientations, radians.
double AngleBetween(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions this is the cosine of half the angle between them, hence the doubling
    // below. It is summed in double because small angles leave the cosine very close to 1.
    const double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                       static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
    // The absolute value treats q and -q as the same orientation, and the minimum keeps rounding
    // above 1 from making acos return NaN. A quarter turn gives a dot of 0.7071, an acos of pi/4
    // and so a result of pi/2.
    return 2.0 * std::acos(std::min(std::abs(dot), 1.0));
}

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tol,
                   const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Component by component and without tolerance, for rotations that must come through untouched.
// Unlike AngleBetween, it tells q from -q.
void ExpectQuatEq(const glm::quat& actual, const glm::quat& expected, const std::string& what) {
    EXPECT_EQ(actual.w, expected.w) << what;
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

}  // namespace

class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeSettings::Settings::Reset();  // the settings' defaults apply
        world.Tick(kDt);                     // the clock is running from here on
    }

    // A car driving along its line.
    ecs::Entity Driver(glm::vec3 position, glm::quat rotation, float speed) {
        ecs::Entity e = world.Em().CreateEntity();
        world.Em().AddComponent(e, Position{position});
        world.Em().AddComponent(e, Rotation{rotation});
        world.Em().AddComponent(e, MoveSpeed{speed});
        // A next action time of 0.0 is already past, so the car may move at once. Tests that hold
        // it back overwrite this value.
        world.Em().AddComponent(e, MovementDelay{0.0});
        world.Em().AddComponent<MoveUntilRoadBlock>(e);
        return e;
    }
    // An entity moving straight to a point.
    ecs::Entity PointMover(glm::vec3 position, glm::vec3 target, float speed) {
        // Has no Rotation, so it can only move. Tests about turning add Rotation and RotationSpeed
        // themselves.
        ecs::Entity e = world.Em().CreateEntity();
        world.Em().AddComponent(e, Position{position});
        world.Em().AddComponent(e, MoveToPoint{target});
        world.Em().AddComponent(e, MoveSpeed{speed});
        world.Em().AddComponent(e, MovementDelay{0.0});
        return e;
    }
    glm::vec3 PositionOf(ecs::Entity e) { return world.Em().GetComponent<Position>(e).Value; }
    glm::quat RotationOf(ecs::Entity e) { return world.Em().GetComponent<Rotation>(e).Value; }

    // A power of two, so steps such as 2.0 * 0.25 are exact in float and some positions can be
    // compared with plain equality.
    static constexpr float kDt = 0.25f;
    MovementTimingWorld world{{"Movement.MovementSystem", "Movement.MovementDelaySystem",
                               "Movement.RotateTowardsDirectionSystem",
                               "Movement.CopyPrevPosSystem", "Movement.FollowEntitySystem"}};
};

TEST_F(MovementTest, ForwardStepDrivesAlongTheRotationsForwardAxisAtTheSignedSpeed) {
    struct Case {
        const char* name;
        glm::quat rotation;
        float speed;
    };
    const std::vector<Case> cases = {
        {"identity drives along +z", glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f},
        {"quarter turn about y drives along +x", AroundY(kPi / 2.0f), 3.0f},
        {"pitched down", glm::angleAxis(0.5f, glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f},
        {"tilted axis", glm::angleAxis(2.0f, glm::normalize(glm::vec3(1.0f, 2.0f, -0.5f))), 4.0f},
        {"zero speed stays", AroundY(1.0f), 0.0f},
        {"negative speed reverses", AroundY(-0.7f), -2.0f},
    };
    const glm::vec3 start(1.0f, 2.0f, 3.0f);
    std::vector<ecs::Entity> cars;
    for (const Case& c : cases)
        cars.push_back(Driver(start, c.rotation, c.speed));
    // One tick serves all cases, since each has its own entity.
    world.Tick(kDt);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // For the quarter turn at speed 3 the step is 0.75 along +x, from (1, 2, 3) to (1.75, 2,
        // 3).
        ExpectVecNear(PositionOf(cars[i]), start + ForwardOf(c.rotation) * (c.speed * kDt), 1e-5f,
                      c.name);
        ExpectQuatEq(RotationOf(cars[i]), c.rotation, c.name);  // driving never turns
    }
}

TEST_F(MovementTest, PointStepMovesAtMostItsStepAndLandsExactlyOnTheTarget) {
    struct Case {
        const char* name;
        glm::vec3 start, target;
        float speed;
        glm::vec3 afterOneTick;
        // Set where the mover must land or stay on the value itself, with no rounding error left
        // over.
        bool exact;
    };
    const glm::vec3 origin(0.0f);
    // The step is speed * 0.25. The diagonal target is 5 away and the step 0.25, a twentieth of
    // the way, which gives (0.15, 0, 0.2). In the case within reach the step is 2.5 but the
    // distance only about 0.23, so the mover must stop on the target instead of passing it.
    const std::vector<Case> cases = {
        {"far target, one step", origin, {10.0f, 0.0f, 0.0f}, 2.0f, {0.5f, 0.0f, 0.0f}, false},
        {"diagonal", origin, {3.0f, 0.0f, 4.0f}, 1.0f, {0.15f, 0.0f, 0.2f}, false},
        {"within reach lands exactly",
         {1.0f, 1.0f, 1.0f},
         {1.1f, 1.2f, 0.95f},
         10.0f,
         {1.1f, 1.2f, 0.95f},
         true},
        {"at the target stays",
         {1.0f, 2.0f, 3.0f},
         {1.0f, 2.0f, 3.0f},
         5.0f,
         {1.0f, 2.0f, 3.0f},
         true},
        {"zero speed stays", origin, {10.0f, 0.0f, 0.0f}, 0.0f, origin, true},
        {"negative speed moves away",
         origin,
         {10.0f, 0.0f, 0.0f},
         -2.0f,
         {-0.5f, 0.0f, 0.0f},
         false},
        {"negative speed at the target stays",
         {4.0f, 0.0f, 0.0f},
         {4.0f, 0.0f, 0.0f},
         -2.0f,
         {4.0f, 0.0f, 0.0f},
         true},
    };
    std::vector<ecs::Entity> movers;
    for (const Case& c : cases)
        movers.push_back(PointMover(c.start, c.target, c.speed));
    world.Tick(kDt);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (c.exact) {
            EXPECT_EQ(PositionOf(movers[i]), c.afterOneTick) << c.name;
        } else {
            ExpectVecNear(PositionOf(movers[i]), c.afterOneTick, 1e-6f, c.name);
        }
    }
    // An arrived entity keeps its point and stays on it.
    for (int tick = 0; tick < 3; ++tick)
        world.Tick(kDt);
    // Index 2 is the case that lands within reach, so keep it in third place when adding cases. At
    // speed 10 any overshoot would show in these extra ticks.
    EXPECT_EQ(PositionOf(movers[2]), cases[2].target);
    EXPECT_TRUE(world.Em().HasComponent<MoveToPoint>(movers[2]));
}

TEST_F(MovementTest, EntityWithBothDrivesForwardAndThenTowardsItsPoint) {
    ecs::Entity e = Driver({0.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
    // This point is chosen so that the order shows. It is about 0.71 from the start, out of reach
    // of a 0.5 step; moving to it first and then driving forward would end near (0.35, 0, 0.85).
    world.Em().AddComponent(e, MoveToPoint{{0.5f, 0.0f, 0.5f}});
    world.Tick(kDt);
    // Forward to (0, 0, 0.5), then the point is 0.5 away: within the step of 0.5, so it lands.
    EXPECT_EQ(PositionOf(e), glm::vec3(0.5f, 0.0f, 0.5f));
}

TEST_F(MovementTest, HeldBackCarNeitherDrivesNorMovesToItsPointButStillTurns) {
    const glm::vec3 start(0.0f, 0.0f, 0.0f);
    ecs::Entity e = Driver(start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 5.0f);
    world.Em().AddComponent(e, MoveToPoint{{10.0f, 0.0f, 0.0f}});
    world.Em().AddComponent(e, RotationSpeed{1.0f});
    // Ten seconds ahead of the clock, so the whole tick falls within the hold.
    world.Em().SetComponent(e, MovementDelay{world.Elapsed() + 10.0});
    world.Tick(kDt);
    EXPECT_EQ(PositionOf(e), start);
    // One radian per second over 0.25 s turns the car 0.25 rad, well short of the quarter turn to
    // the point, so the speed limit is what is measured.
    EXPECT_NEAR(AngleBetween(RotationOf(e), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0 * kDt, 1e-4);
    EXPECT_GT(ForwardOf(RotationOf(e)).x, 0.0f);  // towards the point
}

TEST_F(MovementTest, ObstacleHoldsTheCarFromTheSameTickUntilTheDelayAfterItClears) {
    // A power of two again, so the clock adds up without rounding and the release falls on a
    // predictable tick.
    constexpr float dt = 1.0f / 32.0f;
    const glm::vec3 start(0.0f);
    ecs::Entity car = Driver(start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    world.Em().AddComponent(car, DetectObstacles{true});
    world.Tick(dt);
    EXPECT_EQ(PositionOf(car), start) << "held already in the tick that saw the obstacle";
    EXPECT_FLOAT_EQ(MovementDelaySystem::CarMovementDelay(), 0.1f);
    // The float 0.1f is widened on purpose: it differs from the double 0.1 in the low digits, and
    // the stored time is compared exactly.
    const double heldUntil = world.Elapsed() + static_cast<double>(0.1f);
    EXPECT_EQ(world.Em().GetComponent<MovementDelay>(car).NextActionTime, heldUntil);

    world.Em().SetComponent(car, DetectObstacles{false});
    int stillTicks = 0;
    glm::vec3 last = start;
    // Runs a full second past the release, so the loop checks both that no tick moves too early
    // and that each later tick does move.
    while (world.Elapsed() < heldUntil + 1.0) {
        world.Tick(dt);
        const bool moved = PositionOf(car) != last;
        last = PositionOf(car);
        EXPECT_EQ(moved, world.Elapsed() >= heldUntil) << "at " << world.Elapsed();
        if (!moved) ++stillTicks;
    }
    // The third tick is at 0.09375 s, still under 0.1, and the fourth at 0.125 s is the first that
    // moves.
    EXPECT_EQ(stillTicks, 3);  // 1/32, 2/32 and 3/32 s after the last sighting
    // Ticks without an obstacle leave the stored time alone. If they pushed it on, the car would
    // never start.
    EXPECT_EQ(world.Em().GetComponent<MovementDelay>(car).NextActionTime, heldUntil);
}

TEST_F(MovementTest, LookAtPointWinsOverMoveToPointForTurningOnly) {
    // The two points lie on opposite sides, so a turn towards both would cancel out.
    ecs::Entity e = PointMover({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 1.0f);
    world.Em().AddComponent(e, Rotation{});
    // At 0.4 rad/s one tick turns only 0.1 rad, so the sign of the forward x shows which point was
    // chosen.
    world.Em().AddComponent(e, RotationSpeed{0.4f});
    world.Em().AddComponent(e, LookAtPoint{{-10.0f, 0.0f, 0.0f}});
    world.Tick(kDt);
    ExpectVecNear(PositionOf(e), {0.25f, 0.0f, 0.0f}, 1e-6f, "moves to the move-to point");
    EXPECT_NEAR(AngleBetween(RotationOf(e), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.4 * kDt, 1e-4);
    EXPECT_LT(ForwardOf(RotationOf(e)).x, 0.0f) << "turns towards the look-at point";

    // Now a tick allows 25 rad, more than any turn needs, so the rotation completes at once.
    world.Em().SetComponent(e, RotationSpeed{100.0f});
    world.Tick(kDt);
    ExpectVecNear(ForwardOf(RotationOf(e)), {-1.0f, 0.0f, 0.0f}, 1e-5f, "faces the look-at point");
}

TEST_F(MovementTest, TurnsTowardsMoveDirectionOfAnyLength) {
    struct Case {
        const char* name;
        glm::vec3 direction;
        glm::vec3 forwardAfter;
    };
    // The expected forward is the direction scaled to length one: (0.03, 0.04, 0) has length 0.05
    // and becomes (0.6, 0.8, 0). Straight up has no horizontal heading and zero has no direction
    // at all, so both keep the identity's +z.
    const std::vector<Case> cases = {
        {"unit", {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"long", {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -1.0f}},
        {"short and sloped", {0.03f, 0.04f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {"straight up keeps the rotation", {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"zero keeps the rotation", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    std::vector<ecs::Entity> turners;
    for (const Case& c : cases) {
        ecs::Entity e = world.Em().CreateEntity();
        world.Em().AddComponent(e, Rotation{});
        world.Em().AddComponent(e, RotationSpeed{100.0f});
        world.Em().AddComponent(e, MoveDirection{c.direction});
        turners.push_back(e);
    }
    world.Tick(kDt);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const glm::quat q = RotationOf(turners[i]);
        ExpectVecNear(ForwardOf(q), cases[i].forwardAfter, 1e-5f, cases[i].name);
        // Guards against an unscaled direction leaking into the quaternion, which would then no
        // longer be a pure rotation.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f) << cases[i].name;
    }
}

TEST_F(MovementTest, EntityOnItsPointKeepsItsRotation) {
    const glm::quat turned = AroundY(0.8f);
    ecs::Entity onMove = PointMover({1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, 1.0f);
    // Has neither a speed nor a move-to point, so it covers turning alone, while the other entity
    // covers a mover that has already arrived.
    ecs::Entity onLook = world.Em().CreateEntity();
    world.Em().AddComponent(onLook, Position{{2.0f, 0.0f, 2.0f}});
    world.Em().AddComponent(onLook, LookAtPoint{{2.0f, 0.0f, 2.0f}});
    for (ecs::Entity e : {onMove, onLook}) {
        world.Em().AddComponent(e, Rotation{turned});
        world.Em().AddComponent(e, RotationSpeed{5.0f});
    }
    world.Tick(kDt);
    ExpectQuatEq(RotationOf(onMove), turned, "on its move-to point");
    ExpectQuatEq(RotationOf(onLook), turned, "on its look-at point");
}

// ---- the turning step ----

TEST(RotateTowards, LookRotationFacesTheDirectionWithItsRightAxisLevel) {
    // Each direction keeps some horizontal part, even the nearly vertical (0.001, -1, 0). Without
    // one there would be no heading to level the right axis against.
    const std::vector<glm::vec3> directions = {
        {1.0f, 0.0f, 0.0f},   {0.0f, 0.0f, -1.0f},   {-1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f},
        {-0.3f, -0.5f, 0.8f}, {0.001f, -1.0f, 0.0f}, {0.6f, 0.0f, -0.8f},
    };
    for (glm::vec3 d : directions) {
        d = glm::normalize(d);
        // The limit of 10 rad exceeds the largest possible turn, pi, so the result is the complete
        // look rotation.
        const glm::quat q = RotateTowardsDirectionSystem::RotateTowards(
            d, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 10.0f);
        const std::string what = "direction " + std::to_string(d.x) + " " + std::to_string(d.y) +
                                 " " + std::to_string(d.z);
        ExpectVecNear(ForwardOf(q), d, 1e-4f, what);
        // Facing the direction still leaves the roll open. A right axis with no height, together
        // with the up check below, rules out a tilted or upside-down result.
        EXPECT_NEAR((q * glm::vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-4f) << what;
        EXPECT_GT((q * glm::vec3(0.0f, 1.0f, 0.0f)).y, 0.0f) << what;  // up stays up
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << what;
    }
}

TEST(RotateTowards, TurnsByAtMostMaxAngleAndReachesTheTarget) {
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    const glm::quat target = AroundY(kPi / 2.0f);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const float step = 0.1f;
    int steps = 0;
    // Stops just short of zero because rounding may leave a tiny angle, and the cap of 100 ends
    // the loop if the turn stalls.
    while (AngleBetween(q, target) > 1e-3 && steps < 100) {
        const double remaining = AngleBetween(q, target);
        const glm::quat next = RotateTowardsDirectionSystem::RotateTowards(east, q, step);
        // Each step turns the full 0.1 except the last: after fifteen steps 1.5 rad are done and
        // only about 0.07 remain, so the sixteenth must not overshoot.
        EXPECT_NEAR(AngleBetween(q, next), std::min<double>(step, remaining), 2e-3)
            << "step " << steps;
        q = next;
        ++steps;
    }
    EXPECT_EQ(steps, 16);  // ceil((pi / 2) / 0.1)
    ExpectVecNear(ForwardOf(q), east, 1e-4f, "arrived");
}

TEST(RotateTowards, TakesTheShortWayFromTheOtherHemisphere) {
    // The negated quaternion is the same orientation, 30 degrees left of the target.
    const glm::quat start = -AroundY(-kPi / 6.0f);
    const glm::quat target(1.0f, 0.0f, 0.0f, 0.0f);
    // The start has a negative w, so its dot with the target is negative. Blending without
    // flipping a sign would go the long way round, 330 degrees instead of 30.
    const glm::quat next =
        RotateTowardsDirectionSystem::RotateTowards({0.0f, 0.0f, 1.0f}, start, 0.2f);
    EXPECT_NEAR(AngleBetween(start, next), 0.2, 1e-3);
    // The turn is pi/6, about 0.524 rad, so 0.324 must remain after a step of 0.2. A step the
    // wrong way would leave more than at the start.
    EXPECT_NEAR(AngleBetween(next, target), kPi / 6.0 - 0.2, 1e-3);
    EXPECT_NEAR(glm::length(next), 1.0f, 1e-5f);

    // Negated target itself: no turn is needed.
    const glm::quat same =
        RotateTowardsDirectionSystem::RotateTowards({0.0f, 0.0f, 1.0f}, -target, 0.2f);
    ExpectVecNear(ForwardOf(same), {0.0f, 0.0f, 1.0f}, 1e-6f, "negated target");
}

TEST(RotateTowards, SnapsWithinTheThresholdAndOtherwiseHoldsWithoutAngle) {
    // Facing +z the look rotation is the identity; quaternion dot = cos(offset / 2).
    struct Case {
        float offset;  // radians away from the target
        bool snaps;
    };
    // The cases close in on the threshold from both sides. One minus the dot is about offset
    // squared over 8: 7.8e-7 for 0.0025, which snaps, and 1.28e-6 for 0.0032, which does not.
    const std::vector<Case> cases = {
        {0.0015f, true}, {0.0025f, true}, {0.0032f, false}, {0.01f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        const glm::quat current = AroundY(c.offset);
        // With a maximum angle of zero no ordinary turn is possible, so a change can only come
        // from the snap.
        const glm::quat result =
            RotateTowardsDirectionSystem::RotateTowards({0.0f, 0.0f, 1.0f}, current, 0.0f);
        const std::string what = "offset " + std::to_string(c.offset);
        if (c.snaps) {
            // Snapping must give the target itself, not something near it, hence the exact
            // comparison.
            ExpectQuatEq(result, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), what);
        } else {
            // Only w and y are compared, as a turn about y has zero x and z.
            EXPECT_NEAR(result.w, current.w, 1e-6f) << what;
            EXPECT_NEAR(result.y, current.y, 1e-6f) << what;
        }
    }
}

TEST(RotateTowards, PointsWithoutADirectionKeepTheRotation) {
    struct Case {
        const char* name;
        glm::vec3 point, position;
    };
    const glm::vec3 p(1.0f, 2.0f, 3.0f);
    // In the last case the coordinate 1e-20 is a normal float, but its square, 1e-40, is below the
    // smallest normal one, about 1.18e-38. A length computed from it cannot be relied on for
    // scaling.
    const std::vector<Case> cases = {
        {"same point", p, p},
        {"straight above", p + glm::vec3(0.0f, 4.0f, 0.0f), p},
        {"straight below", p - glm::vec3(0.0f, 4.0f, 0.0f), p},
        {"closer than the smallest normal float", {1e-20f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    const glm::quat turned = AroundY(0.8f);
    for (const Case& c : cases) {
        // The function edits the rotation in place, so each case starts from a new copy.
        glm::quat q = turned;
        RotateTowardsDirectionSystem::RotateTowardsPoint(c.point, c.position, q, 10.0f);
        ExpectQuatEq(q, turned, c.name);
    }
    glm::quat q = turned;
    // The counterpart with a usable direction, without which a function that never turns would
    // pass this test.
    RotateTowardsDirectionSystem::RotateTowardsPoint(p + glm::vec3(-3.0f, 0.0f, 0.0f), p, q, 10.0f);
    ExpectVecNear(ForwardOf(q), {-1.0f, 0.0f, 0.0f}, 1e-5f, "a real direction turns");
}

// ---- following and the previous position ----

TEST_F(MovementTest, PrevPosHoldsThePositionOfTheLatestStep) {
    ecs::Entity car = Driver({0.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
    // A value the drive cannot produce, so the check fails if the component is never written.
    world.Em().AddComponent(car, PrevPos{{9.0f, 9.0f, 9.0f}});
    world.Tick(kDt);
    // Equals the position after this tick's drive, 2.0 * 0.25 along +z, so the copy is made after
    // the movement.
    EXPECT_EQ(world.Em().GetComponent<PrevPos>(car).Value, glm::vec3(0.0f, 0.0f, 0.5f));
    world.Tick(kDt);
    EXPECT_EQ(world.Em().GetComponent<PrevPos>(car).Value, PositionOf(car));
}

TEST_F(MovementTest, FollowerTracksItsTargetAndFreezesWhenTheTargetIsGone) {
    ecs::Entity target = Driver({0.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
    const glm::vec3 offset(0.0f, 1.5f, 0.0f);
    ecs::Entity badge = world.Em().CreateEntity();
    world.Em().AddComponent(badge, Position{{5.0f, 5.0f, 5.0f}});
    // The stored target position starts at zero and the badge's own position far off, so the right
    // result can only come from the target.
    world.Em().AddComponent(badge, FollowEntity{target, glm::vec3(0.0f), offset});
    ecs::Entity lost = world.Em().CreateEntity();  // follows nothing: stays at TargetPos + Offset
    world.Em().AddComponent(lost, Position{{5.0f, 5.0f, 5.0f}});
    world.Em().AddComponent(lost, FollowEntity{ecs::Entity::Null(), {1.0f, 0.0f, 0.0f}, offset});

    world.Tick(kDt);  // the target drives first, the follower takes this tick's position
    EXPECT_EQ(PositionOf(badge), PositionOf(target) + offset);
    EXPECT_EQ(PositionOf(lost), glm::vec3(1.0f, 1.5f, 0.0f));

    // Saved first, because the target's components cannot be read once it is destroyed.
    const glm::vec3 last = PositionOf(target);
    world.Em().DestroyEntity(target);
    // Several ticks show that the badge stays put, rather than drifting or falling back to the
    // origin later.
    for (int tick = 0; tick < 3; ++tick)
        world.Tick(kDt);
    EXPECT_EQ(PositionOf(badge), last + offset);
    // The last seen position is kept in the component, which lets the follower hold its place
    // without a target.
    EXPECT_EQ(world.Em().GetComponent<FollowEntity>(badge).TargetPos, last);
}

}  // namespace lotmerge::traffictest
