#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Building.h"
#include "economy/RewardDetectionSystem.h"
#include "flow/ConditionsWorld.h"
#include "flow/PlayerProfile.h"
#include "traffic/CarSpawnerSystem.h"

namespace lotmerge::flowtest {
namespace {

using Merging::MergeData;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt;

constexpr MergeData kLowTier{1, 2};                  // merges into tier 2
constexpr MergeData kTopTier{2, MergeData::NoTier};  // has nothing to merge into

TEST(LevelConditionsTest, ALevelLoadShowsNoProgressAtOnceWithoutADayRunning) {
    ConditionsWorld w;
    w.SpotAt({0, 0, 0}, 1);
    w.AnnounceLevel(22, 16);
    w.Tick();
    ASSERT_EQ(w.progress.size(), 1u);
    EXPECT_EQ(w.progress[0].fraction, 0.0f);
    EXPECT_TRUE(w.progress[0].force);
    w.Tick();  // no day runs: nothing is evaluated
    EXPECT_EQ(w.progress.size(), 1u);
    EXPECT_EQ(w.dayComplete + w.levelComplete + w.levelFailed, 0);
}

// The quota's last car completes the day in the tick it arrives, also when it took the last
// free spot: in that tick it still heads for its spot, so the level cannot be won yet. With
// the lot full and still, the next day's first tick wins the level.
TEST(LevelConditionsTest, TheLastCarOfTheQuotaCompletesTheDayInItsArrivalTick) {
    for (const bool lastSpotTaken : {false, true}) {
        SCOPED_TRACE(lastSpotTaken ? "last spot taken" : "a spot stays free");
        ConditionsWorld w;
        const Parking::ParkingSpot& spot = w.SpotAt({0, 0, 0}, 1);
        w.AnnounceLevel(22, 16);
        w.Tick();
        if (lastSpotTaken) w.Em().AddComponent(spot.Entity(), Parking::Occupied{});
        w.Start();
        for (int i = 0; i < 15; ++i)
            w.ArrivingCar();
        w.Tick();
        EXPECT_FLOAT_EQ(w.progress.back().fraction, 15.0f / 16.0f);
        EXPECT_EQ(w.dayComplete, 0);
        w.ArrivingCar();
        w.Tick();
        EXPECT_EQ(w.progress.back().fraction, 1.0f);
        EXPECT_EQ(w.dayComplete, 1);
        EXPECT_EQ(w.levelComplete, 0);
        EXPECT_FALSE(w.Running());
        // From the next tick on the day's spawning and reward detection stop.
        EXPECT_FALSE(w.System<Spawning::CarSpawnerSystem>().ShouldRunSystem());
        EXPECT_FALSE(w.System<Rewards::RewardDetectionSystem>().ShouldRunSystem());

        SignalExt::Fire(ConditionsWorld::Hub::LoadNextDay);
        w.Start();
        w.Tick();
        EXPECT_EQ(w.levelComplete, lastSpotTaken ? 1 : 0);
        EXPECT_EQ(w.dayComplete, 1);
    }
}

TEST(LevelConditionsTest, WinningTheLevelWritesTheProfileBeforeItIsAnnounced) {
    ConditionsWorld w;
    PlayerProfile::SetCurrentLevel(2);
    PlayerProfile::SetProgressDay(5);
    PlayerProfile::PerDayParkingSaveData().push_back({7, Text::FixedText128("car_a")});
    std::vector<std::string> seen;
    auto sub = ConditionsWorld::Hub::LevelComplete.Subscribe([&](const rx::Unit&) {
        seen.push_back(std::to_string(PlayerProfile::CurrentLevel()) + " " +
                       std::to_string(PlayerProfile::ProgressDay()) + " " +
                       std::to_string(PlayerProfile::PerDayParkingSaveData().size()));
    });
    w.AnnounceLevel(22, 16);  // no parking spot at all: nothing is free
    w.Tick();
    w.Start();
    w.Tick();
    sub->Dispose();
    EXPECT_EQ(seen, (std::vector<std::string>{"-1 6 0"}));
    EXPECT_EQ(w.dayComplete, 0);
}

// A full, still lot wins unless two parked cars could still merge or a car is on its way;
// buildings that could merge do not count.
TEST(LevelConditionsTest, AFullLotWinsOnlyWhenNothingCanMergeOrArrive) {
    struct Case {
        const char* name;
        MergeData first, second;
        bool buildings;
        bool carOnItsWay;
        int wins;
    };
    const MergeData unset;  // an uninitialised tier never merges from its own side
    const std::vector<Case> cases = {
        {"two equal low tiers can merge", kLowTier, kLowTier, false, false, 0},
        {"two top tiers cannot", kTopTier, kTopTier, false, false, 1},
        {"different tiers cannot", kLowTier, kTopTier, false, false, 1},
        {"two unset tiers cannot", unset, unset, false, false, 1},
        {"two equal buildings are not cars", kLowTier, kLowTier, true, false, 1},
        {"a car on its way keeps the level going", kTopTier, kTopTier, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionsWorld w;
        w.AnnounceLevel(22, 16);
        w.Tick();
        for (const MergeData& data : {c.first, c.second}) {
            const ecs::Entity parked = w.ParkedCar(data);
            if (c.buildings) w.Em().AddManagedComponent<Buildings::Building>(parked, nullptr);
        }
        if (c.carOnItsWay) w.Em().AddComponent<Movement::MoveToParkingSpot>(w.Em().CreateEntity());
        w.Start();
        w.Tick();
        EXPECT_EQ(w.levelComplete, c.wins);
        EXPECT_EQ(w.Running(), c.wins == 0);
    }
}

TEST(LevelConditionsTest, TheLevelFailsInTheFirstTickWithAllCarsSpawnedAndNoneInALine) {
    ConditionsWorld w({"HybridTransformations.TransformContainer", "Cars.IdleCarsSystem",
                       "Timing.PerformTimeDelaySystem", "GM.GameManagementSystem",
                       "Spawning.CarSpawnerSystem", "Spawning.DecommissionSystem",
                       "GM.CleanupSystem", "GM.Conditions.LevelConditionSystem"});
    w.UseSpawnPool({"car_a"});
    w.SpotAt({0, 0, -40}, 1);  // free all along: the level cannot be won
    Spawning::CarSpawner& spawner = w.Spawner();
    w.GenerateLevel("level_a");  // 3 cars a day, 2 per line, quota 3
    w.AnnounceLevel(3, 3);
    w.Start();
    const auto carsInLine = [&] {
        return w.Em()
            .CreateEntityQuery(ecs::QueryDesc().All<Spawning::CarLineReference>())
            .CalculateEntityCount();
    };
    int failedWithCarsInLine = 0;
    for (int tick = 0; tick < 80 && w.levelFailed == 0; ++tick) {
        w.Tick();
        if (carsInLine() > 0) failedWithCarsInLine += w.levelFailed;
        // Each car parks as soon as it is in line (stands in for parking): its mark goes.
        for (ecs::Entity car : w.CarsInLine())
            w.Em().RemoveComponent<Movement::MoveSpeed>(car);
    }
    EXPECT_EQ(w.System<Spawning::CarSpawnerSystem>().TotalCarsSpawned(), 3);
    EXPECT_EQ(w.levelFailed, 1);
    EXPECT_EQ(failedWithCarsInLine, 0);
    EXPECT_EQ(carsInLine(), 0);
    EXPECT_EQ(w.dayComplete, 0);
    (void)spawner;
}

TEST(LevelConditionsTest, ACarPickedUpOnItsWayCountsOnceAndPaysOnce) {
    ConditionsWorld w;
    w.SpotAt({0, 0, 0}, 1);
    w.AnnounceLevel(22, 3);
    w.Tick();
    w.Start();
    const ecs::Entity car = w.StandingCar("car_a", {1, 0, 2}).Entity();
    w.Tick();  // the car's entity comes alive
    w.Em().AddComponent<Movement::MoveToParkingSpot>(car);
    w.Em().AddComponent<Merging::Selected>(car);
    w.Em().AddComponent(car, Parking::Occupies{w.Em().CreateEntity()});
    w.Em().AddComponent(car, Rewards::RewardData{false, 5});
    w.Ticks(3);  // parking strips it of MoveToParkingSpot after the first
    EXPECT_FLOAT_EQ(w.progress.back().fraction, 1.0f / 3.0f);
    ASSERT_EQ(w.rewards.size(), 1u);
    EXPECT_EQ(w.rewards[0].Entity, car);
    EXPECT_EQ(w.rewards[0].Data.Value, 5);
    EXPECT_TRUE(w.rewards[0].Data.AlreadyAllocated);
    EXPECT_EQ(w.rewards[0].Position, glm::vec3(1, 0, 2));
}

// LoadNextDay and GameStarted from one callback: the next tick resets the day before the rules
// count it, so the car arriving in that tick is the new day's first.
TEST(LevelConditionsTest, ANewDayIsResetBeforeTheRulesEvaluateIt) {
    ConditionsWorld w;
    Spawning::CarSpawner& spawner = w.Spawner();
    w.UseSpawnPool({"car_a"});
    w.GenerateLevel("level_a");
    w.SpotAt({0, 0, -40}, 1);
    w.AnnounceLevel(22, 3);
    w.Tick();
    w.Start();
    for (int i = 0; i < 3; ++i)
        w.ArrivingCar();
    w.Tick();
    ASSERT_EQ(w.dayComplete, 1);
    w.Em().GetComponent<Spawning::QuantityPerLine>(spawner.CarLine()).Current = 2;
    PlayerProfile::PerDayParkingSaveData().push_back({7, Text::FixedText128("car_a")});
    w.ClearRecords();

    SignalExt::Fire(ConditionsWorld::Hub::LoadNextDay);
    w.Start();
    w.ArrivingCar();
    w.Tick();
    ASSERT_EQ(w.progress.size(), 2u);
    EXPECT_EQ(w.progress[0].fraction, 0.0f);  // the reset, shown at once
    EXPECT_TRUE(w.progress[0].force);
    EXPECT_FLOAT_EQ(w.progress[1].fraction, 1.0f / 3.0f);
    EXPECT_FALSE(w.progress[1].force);
    EXPECT_EQ(w.dayComplete, 0);
    EXPECT_EQ(w.Em().GetComponent<Spawning::QuantityPerLine>(spawner.CarLine()).Current, 0);
    // No car stands on a spot: the saved day list is rewritten empty.
    EXPECT_TRUE(PlayerProfile::PerDayParkingSaveData().empty());
}

}  // namespace
}  // namespace lotmerge::flowtest
