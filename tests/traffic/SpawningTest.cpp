#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "traffic/TrafficWorld.h"

namespace lotmerge::traffictest {

using Spawning::CarLineReference;
using Spawning::CarSpawner;
using Spawning::CarSpawnerSystem;
using Spawning::QuantityPerLine;

class SpawningTest : public ::testing::Test {
protected:
    // "<spawned> <cars on line>/<max> <A: active, W: waiting>" after a tick.
    std::string State(const CarSpawner& spawner) {
        const auto& q = w.Em().GetComponent<QuantityPerLine>(spawner.CarLine());
        const ecs::Entity e = spawner.Entity();
        std::string flags;
        if (w.Em().HasComponent<GM::Active>(e)) flags += "A";
        if (w.Em().HasComponent<Timing::TimeDelay>(e)) flags += "W";
        return fmt::format("{} {}/{} {}", w.System<CarSpawnerSystem>().TotalCarsSpawned(),
                           q.Current, q.Max, flags.empty() ? "-" : flags);
    }
    std::vector<std::string> Run(const CarSpawner& spawner, int ticks) {
        std::vector<std::string> out;
        for (int i = 0; i < ticks; ++i) {
            w.Tick();
            out.push_back(State(spawner));
        }
        return out;
    }
    std::vector<ecs::Entity> CarsOn(ecs::Entity line) {
        std::vector<ecs::Entity> cars;
        w.Em()
            .CreateEntityQuery(ecs::QueryDesc().All<CarLineReference>())
            .ForEach([&](ecs::Entity car, const CarLineReference& ref) {
                if (ref.Value == line) cars.push_back(car);
            });
        return cars;
    }
    // A car leaves the line as parking does it: the line mark goes at the next playback.
    void Park(ecs::Entity car) { w.Em().RemoveComponent<Movement::MoveSpeed>(car); }

    // Without path following or road blocks the cars would drive off forever: keep them still.
    TrafficWorld w{{"HybridTransformations.TransformContainer", "Cars.IdleCarsSystem",
                    "Timing.PerformTimeDelaySystem", "GM.GameManagementSystem",
                    "Spawning.CarSpawnerSystem", "Spawning.DecommissionSystem"}};
};

TEST_F(SpawningTest, SpawnerFillsItsLineThenStopsAtTheDaysLimit) {
    w.UseSpawnPool({"car_a"});
    CarSpawner& spawner = w.Spawner();
    w.GenerateLevel("level_a");  // 2 cars per line, 3 a day, one every 0.25 s (2 ticks)
    w.StartGame();
    // The settings and Active land at the next begin-frame playback; spawning is the last
    // thing of a tick, and a spawned car counts from the next tick on.
    EXPECT_EQ(Run(spawner, 8), (std::vector<std::string>{
                                   "1 0/2 A",   // car 1
                                   "1 1/2 AW",  // its timer ends 2 ticks after the spawn
                                   "1 1/2 AW",  // completes here
                                   "2 1/2 A",   // ready at the next playback: car 2
                                   "2 2/2 AW",
                                   "2 2/2 AW",
                                   "2 2/2 A",  // ready, but the line is full
                                   "2 2/2 A",
                               }));
    Park(CarsOn(spawner.CarLine()).front());
    // Parked at once; the mark goes at the playback after the next tick, the slot one later.
    EXPECT_EQ(Run(spawner, 4),
              (std::vector<std::string>{"2 2/2 A", "3 1/2 A", "3 2/2 AW", "3 2/2 AW"}));
    Park(CarsOn(spawner.CarLine()).front());
    // Three spawned today: with a free slot the spawner stops for the day.
    EXPECT_EQ(Run(spawner, 4),
              (std::vector<std::string>{"3 2/2 A", "3 1/2 A", "3 1/2 -", "3 1/2 -"}));

    // The next day starts counting from 0; cars in line keep their slots.
    w.StopGame();
    SignalsFramework::Hub::LoadNextDay.OnNext(rx::Unit{});
    w.StartGame();
    EXPECT_EQ(Run(spawner, 2), (std::vector<std::string>{"1 1/2 A", "1 2/2 AW"}));
}

TEST_F(SpawningTest, TwoSpawnersOnOneLineBothSeeTheCountOfTheTicksStart) {
    w.UseSpawnPool({"car_a"});
    CarSpawner& first = w.Spawner();
    CarSpawner& second = w.Spawner({5, 0, 0});
    second.SetCarLine(first.Line());
    w.GenerateLevel("level_busy");  // 3 cars per line
    w.StartGame();
    std::vector<std::string> states;
    for (int i = 0; i < 5; ++i) {
        w.Tick();
        states.push_back(State(first) + " | " + State(second));
    }
    // Both spawn at once twice: with one slot left the line ends one car over its capacity.
    EXPECT_EQ(states, (std::vector<std::string>{"2 0/3 A | 2 0/3 A", "2 2/3 AW | 2 2/3 AW",
                                                "2 2/3 AW | 2 2/3 AW", "4 2/3 A | 4 2/3 A",
                                                "4 4/3 AW | 4 4/3 AW"}));
    EXPECT_EQ(CarsOn(first.CarLine()).size(), 4u);
}

TEST_F(SpawningTest, ADayLimitOfZeroStopsTheSpawnerWithoutACar) {
    w.UseSpawnPool({"car_a"});
    CarSpawner& spawner = w.Spawner();
    w.GenerateLevel("level_a");
    w.Tick();
    // Content asks for at least one car a day; a limit of 0 can still reach the component.
    w.Em().SetComponent(spawner.Entity(), Spawning::SpawnerSettings{{0.25f, 0.25f}, 0});
    w.StartGame();
    EXPECT_EQ(Run(spawner, 3), (std::vector<std::string>{"0 0/2 A", "0 0/2 -", "0 0/2 -"}));
}

TEST_F(SpawningTest, NothingSpawnsWithoutAGameRunningOrOffTheMap) {
    w.UseSpawnPool({"car_a"});
    CarSpawner& spawner = w.Spawner();
    w.GenerateLevel("level_a");
    w.Ticks(3);
    EXPECT_EQ(State(spawner), "0 0/2 -");  // no GameStarted yet

    // A spawner back in its pool has no entity and does not react to the start of play.
    CarSpawner& pooled = w.Spawner({9, 0, 0});
    pooled.Decommission();
    w.StartGame();
    w.Tick();
    EXPECT_EQ(State(spawner), "1 0/2 A");
}

TEST_F(SpawningTest, SpawnedCarEntersItsLineWithItsKindAndTheLineSet) {
    w.UseSpawnPool({"car_a"});
    const glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    CarSpawner& spawner = w.Take<CarSpawner>(kSpawnerTemplate, {3, 0, 4}, facingX);
    w.GenerateLevel("level_a");
    w.StartGame();
    w.Ticks(2);
    const std::vector<ecs::Entity> cars = CarsOn(spawner.CarLine());
    ASSERT_EQ(cars.size(), 1u);
    const ecs::Entity car = cars.front();
    auto& em = w.Em();
    // The wait given to the car is a copy: changing the spawner's later changes nothing.
    em.SetComponent(spawner.Entity(), Timing::CarWaitDelay{9.0f});
    w.Tick();

    const auto& kind = w.Record<Cars::CarData>("car_a");
    EXPECT_EQ(em.GetComponent<Merging::DataId>(car).Value, kind.Id());
    EXPECT_EQ(em.GetComponent<Merging::DataId>(car).ResourceId, kind.ResourceId());
    const auto& merge = em.GetComponent<Merging::MergeData>(car);
    EXPECT_TRUE(merge.IsInitialized);
    EXPECT_EQ(merge.DataId, kind.ResourceId());
    EXPECT_EQ(merge.NextTierDataId, w.Record<Cars::CarData>("car_b").ResourceId());
    EXPECT_EQ(em.GetComponent<HybridTransformations::Position>(car).Value, glm::vec3(3, 0, 4));
    EXPECT_EQ(em.GetComponent<Movement::MoveSpeed>(car).Value, 4.0f);
    EXPECT_EQ(em.GetComponent<Movement::LineMoveSpeed>(car).Value, 4.0f);
    EXPECT_EQ(em.GetComponent<Movement::ParkingMoveSpeed>(car).Value, 2.0f);
    EXPECT_EQ(em.GetComponent<Rewards::RewardData>(car).Value, 5);
    EXPECT_TRUE(em.HasComponent<Movement::MoveUntilRoadBlock>(car));
    EXPECT_TRUE(em.HasComponent<GM::Active>(car));
    EXPECT_EQ(em.GetComponent<Timing::CarWaitDelay>(car).Value, 2.0f);

    // The forward casts start at the model's offset plus the model root's local position.
    const auto& detection = em.GetComponent<Movement::DetectionSettings>(car);
    EXPECT_EQ(detection.RaycastOffset, glm::vec3(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(detection.Radius, 0.3f);
    EXPECT_EQ(detection.Distance, 0.5f);
    EXPECT_EQ(detection.LayerMask, 1 << 7);

    // The line's return point, turned with the spawner: (-20, 0, 0) local is 20 units along +z.
    const auto& toReturn = em.GetComponent<Movement::MoveToOnDelayComplete>(car);
    EXPECT_NEAR(toReturn.Position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(toReturn.Position.z, 24.0f, 1e-4f);
    EXPECT_FLOAT_EQ(toReturn.ToleranceSqr, 0.1f * 0.1f);
    const auto& gameOver = em.GetComponent<Cars::GameOverReturnPoint>(spawner.CarLine());
    EXPECT_NEAR(gameOver.Value.z, -16.0f, 1e-4f);
}

}  // namespace lotmerge::traffictest
