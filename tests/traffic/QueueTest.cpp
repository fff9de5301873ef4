#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/TrafficWorld.h"

namespace lotmerge::traffictest {

using Movement::DetectObstacles;
using Movement::MoveUntilRoadBlock;
using Movement::RoadBlock;

class QueueTest : public ::testing::Test {
protected:
    bool Driving(ecs::Entity car) { return w.Em().HasComponent<MoveUntilRoadBlock>(car); }
    bool Waiting(ecs::Entity car) {
        return !Driving(car) && w.Em().HasComponent<Timing::TimeDelay>(car);
    }

    TrafficWorld w;
};

// Cars drive along +z at 4 units a second (0.5 a tick); the road block's barrier faces them
// at z = 9.9, so the first car's road-block cast (1 unit from its front, 1 ahead of its
// centre, radius 0.3) reaches it once its centre passes z = 7.6.
TEST_F(QueueTest, FirstCarStopsAtTheRoadBlockAndTheOthersQueueBehindIt) {
    w.UseSpawnPool({"car_a"});
    w.Spawner();
    w.RoadBlockAt({0, 0, 10});
    w.GenerateLevel("level_queue");  // a car a second, three on the line, a long wait
    w.StartGame();
    bool firstEverHeld = false;
    for (int i = 0; i < 80; ++i) {
        w.Tick();
        const auto cars = w.CarsInLine();
        if (!cars.empty() && w.Em().GetComponent<DetectObstacles>(cars.front()).Value)
            firstEverHeld = true;
    }
    const auto cars = w.CarsInLine();
    ASSERT_EQ(cars.size(), 3u);
    // Its own collider (touched by its cast) and nothing else was ahead of the first car.
    EXPECT_FALSE(firstEverHeld);
    EXPECT_TRUE(Waiting(cars[0]));
    EXPECT_GE(w.PositionOf(cars[0]).z, 7.6f);
    EXPECT_LT(w.PositionOf(cars[0]).z, 8.1f);
    // The others still drive along the line, held back just behind the car in front: their
    // casts (0.5 long, from 1 ahead of the centre) reach the front car's back face.
    for (std::size_t i = 1; i < cars.size(); ++i) {
        EXPECT_TRUE(Driving(cars[i])) << i;
        const float gap = w.PositionOf(cars[i - 1]).z - w.PositionOf(cars[i]).z;
        EXPECT_GT(gap, 2.0f) << i;
        EXPECT_LE(gap, 2.0f + 0.8f + 0.5f) << i;  // cast reach plus one tick of travel
    }

    // The front car leaves (sent away): the next one drives on after at most the movement
    // delay, up to the road block, and waits there in its turn.
    const float secondAt = w.PositionOf(cars[1]).z;
    w.Em().RemoveComponent<GM::Active>(cars[0]);
    w.Em().SetComponent(cars[0], HybridTransformations::Position{{30, 0, 30}});
    w.Ticks(2);  // the held-back time is 0.1 s: gone within one tick after the way is clear
    EXPECT_GT(w.PositionOf(cars[1]).z, secondAt);
    w.Ticks(20);
    EXPECT_TRUE(Waiting(cars[1]));
    EXPECT_GE(w.PositionOf(cars[1]).z, 7.6f);
}

TEST_F(QueueTest, OnlyActiveCarsAheadHoldACarBack) {
    struct Case {
        const char* name;
        bool active;
        bool aheadToSpot;  // the car ahead is on its way to a parking spot
        bool selfToSpot;   // and so is the car behind it
        bool blocks;
    };
    for (const Case& c : {Case{"a car in line ahead", true, false, false, true},
                          Case{"a parked car ahead", false, false, false, false},
                          Case{"a car on its way to a spot ahead", true, true, false, true},
                          Case{"two cars on their way to spots", true, true, true, false}}) {
        TrafficWorld world;
        world.UseSpawnPool({"car_a"});
        world.Spawner();
        Cars::Car& ahead = world.StandingCar("car_a", {0, 0, 4});
        if (c.active) ahead.Bridge()->Add<GM::Active>();
        if (c.aheadToSpot) ahead.Bridge()->Add<Movement::MoveToParkingSpot>();
        world.GenerateLevel("level_queue");
        world.StartGame();
        for (int i = 0; i < 20; ++i) {
            world.Tick();
            const auto cars = world.CarsInLine();
            if (c.selfToSpot && !cars.empty())
                world.Em().AddComponent<Movement::MoveToParkingSpot>(cars.front());
        }
        const auto cars = world.CarsInLine();
        ASSERT_FALSE(cars.empty()) << c.name;
        const float z = world.PositionOf(cars.front()).z;
        if (c.blocks)
            EXPECT_LT(z, 4.0f - 2.0f) << c.name;
        else
            EXPECT_GT(z, 6.0f) << c.name << ": drives through";
    }
}

TEST_F(QueueTest, CarStopsAtAnOpenRoadBlockToo) {
    w.UseSpawnPool({"car_a"});
    w.Spawner();
    RoadBlock& roadBlock = w.RoadBlockAt({0, 0, 10});
    roadBlock.Open();
    w.GenerateLevel("level_queue");
    w.StartGame();
    // The barrier closes as soon as no car drives to a spot; keep one on its way.
    const ecs::Entity driving = w.Em().CreateEntity();
    w.Em().AddComponent(driving, Movement::MoveToPoint{{50, 0, 50}});
    w.Em().AddComponent<Movement::MoveToParkingSpot>(driving);
    w.Ticks(40);
    const auto cars = w.CarsInLine();
    ASSERT_FALSE(cars.empty());
    EXPECT_TRUE(Waiting(cars[0]));
    EXPECT_LT(w.PositionOf(cars[0]).z, 8.1f);
}

TEST_F(QueueTest, BarrierOpensForAnUnselectedCarInItsZoneWhileACarDrivesToASpot) {
    struct Case {
        const char* name;
        bool carInZone, selected, carDrivingToSpot;
        bool open;
    };
    const std::vector<Case> cases = {
        {"car in zone, a car on its way", true, false, true, true},
        {"no car on its way anywhere", true, false, false, false},
        {"only a held car in zone", true, true, true, false},
        {"empty zone", false, false, true, false},
    };
    for (const Case& c : cases) {
        TrafficWorld world;
        RoadBlock& roadBlock = world.RoadBlockAt({0, 0, 10});
        // The zone is centred 1 unit before the barrier with a radius of 2.
        Cars::Car& car =
            world.StandingCar("car_a", c.carInZone ? glm::vec3(0, 0, 8.5f) : glm::vec3(0, 0, 2));
        if (c.selected) car.Bridge()->Add<Merging::Selected>();
        if (c.carDrivingToSpot) {
            const ecs::Entity other = world.Em().CreateEntity();
            world.Em().AddComponent(other, Movement::MoveToPoint{{50, 0, 50}});
            world.Em().AddComponent<Movement::MoveToParkingSpot>(other);
        }
        world.Ticks(2);
        EXPECT_EQ(roadBlock.IsOpen(), c.open) << c.name;
        // And it closes again in the first tick the condition no longer holds.
        if (c.open) {
            car.SetPosition({0, 0, 2});
            world.Ticks(2);
            EXPECT_FALSE(roadBlock.IsOpen()) << c.name;
        }
    }
}

}  // namespace lotmerge::traffictest
