// Every shipped level played headless for five game minutes: each car that reaches its spot
// arrives facing along the spot (within 10 degrees), and no car on its way to a spot drives
// over a parked one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "content/ContentSet.h"
#include "content/level/LevelSpawner.h"
#include "content/records/LevelData.h"
#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/Hub.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "root/GameApplication.h"
#include "traffic/Car.h"
#include "traffic/ShippedGameTest.h"

namespace lotmerge::traffictest {
namespace {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

// Degrees between two directions, seen from above.
float YawBetween(glm::vec3 a, glm::vec3 b) {
    // Height is dropped, so only the heading counts. Both directions need a horizontal part: one
    // pointing straight up would leave a zero vector to normalize.
    const glm::vec2 u = glm::normalize(glm::vec2(a.x, a.z));
    const glm::vec2 v = glm::normalize(glm::vec2(b.x, b.z));
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp. The result is unsigned, 0 to 180: +z against +x has dot 0 and gives 90.
    return glm::degrees(std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f)));
}

class ShippedParkingTest : public ShippedGameTest {
protected:
    ShippedParkingTest() : ShippedGameTest("lotmerge-parking-") {}
};

TEST_F(ShippedParkingTest, CarsArriveStraightInTheirSpotsAndDriveAroundParkedOnes) {
    constexpr float kDt = 1.0f / 60.0f;
    // Centres of two cars closer than this overlap whichever way they face (a car is about 2 m
    // wide); a car squeezing past a parked one in the aisle stays farther.
    constexpr float kOverlap = 2.0f;
    // Declared before the application that takes a reference to it, so it is destroyed after it.
    engine::Engine engine;
    GameApplication app(engine);
    app.SetContentFolder(LOTMERGE_SOURCE_DIR "/content");
    ASSERT_TRUE(app.Start());
    engine.Frame(kDt);
    ecs::World* world = EntitiesExt::AutomaticCustomWorldBootstrap::World();
    ASSERT_NE(world, nullptr);
    auto& em = world->EntityManager();
    auto* spawner = app.Scene()->FindObjectOfType<Levels::LevelSpawner>();
    ASSERT_NE(spawner, nullptr);

    // Matches a car for each frame it holds both the move and the reached tag, so one car can be
    // counted in several frames.
    auto arriving =
        em.CreateEntityQuery(ecs::QueryDesc()
                                 .All<ecs::Managed<Cars::Car>, Movement::MoveToParkingSpot,
                                      AI::PathDestinationReached_Tag, Parking::Occupies, Rotation>()
                                 .None<Merging::Selected>());
    auto driving = em.CreateEntityQuery(
        ecs::QueryDesc()
            .All<ecs::Managed<Cars::Car>, Movement::MoveToParkingSpot, Position>()
            .None<Merging::Selected>());
    // Occupies alone does not mean parked, since arriving cars hold it too; a parked car has also
    // lost its MoveSpeed.
    auto parked =
        em.CreateEntityQuery(ecs::QueryDesc()
                                 .All<ecs::Managed<Cars::Car>, Parking::Occupies, Position>()
                                 .None<Movement::MoveSpeed, Merging::Selected>());

    const auto& levels = app.Content()->LevelList().AllLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]->StringId());
        // Levels follow each other in one application and world, and the queries above serve them
        // all. A failed load ends the test here, so later levels are not played.
        ASSERT_TRUE(spawner->LoadLevel(static_cast<std::int32_t>(i)));
        for (int f = 0; f < 5; ++f)
            engine.Frame(kDt);
        SignalsFramework::Hub::GameStarted.OnNext(rx::Unit{});
        int arrivals = 0;
        float worst = 0.0f;
        int overlaps = 0;
        // 5 * 60 * 60 = 18000 frames of 1/60 s, which is 300 s of game time.
        for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
            engine.Frame(kDt);
            for (ecs::Entity car : arriving.ToEntityArray()) {
                const ecs::Entity spot = em.GetComponent<Parking::Occupies>(car).Value;
                ASSERT_TRUE(em.HasComponent<Rotation>(spot));
                const float off = YawBetween(em.GetComponent<Rotation>(car).AsForward(),
                                             em.GetComponent<Rotation>(spot).AsForward());
                worst = std::max(worst, off);
                ++arrivals;
                // The angle is not folded at 90 degrees, so a car standing backwards in its spot
                // is about 180 off and fails.
                EXPECT_LE(off, 10.0f) << "frame " << frame;
            }
            for (ecs::Entity car : driving.ToEntityArray()) {
                const glm::vec3 at = em.GetComponent<Position>(car).Value;
                for (ecs::Entity other : parked.ToEntityArray()) {
                    const glm::vec3 d = em.GetComponent<Position>(other).Value - at;
                    // Squared distances on the ground plane: offsets of 1.5 and 1 give 3.25, below
                    // 4, an overlap. Nothing skips the car itself, so one matching both queries
                    // would count at distance 0.
                    if (d.x * d.x + d.z * d.z < kOverlap * kOverlap) ++overlaps;
                }
            }
        }
        std::printf("%s: %d arrival frames, worst %.1f degrees, %d overlap frames\n",
                    levels[i]->StringId().c_str(), arrivals, worst, overlaps);
        // Without an arrival the angle check above never ran, and the level would pass untested.
        EXPECT_GT(arrivals, 0);
        EXPECT_EQ(overlaps, 0);
    }
    app.Stop();
}

}  // namespace
}  // namespace lotmerge::traffictest
