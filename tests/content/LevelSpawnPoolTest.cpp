// The level's car spawn pool: which kinds join it at level load and through merges, with
// which weights, and how it reaches the spawning and purchase systems.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/LevelTestContent.h"
#include "content/records/LevelData.h"
#include "economy/TryPurchaseBuildingSystem.h"
#include "frame/Hub.h"
#include "traffic/CarSpawnerSystem.h"

namespace lotmerge::leveltest {
namespace {

using SignalsFramework::Hub;

class LevelSpawnPoolTest : public LevelWorld {
protected:
    std::set<std::string> PoolIds() const {
        std::set<std::string> ids;
        for (const auto& [key, car] : authoring->CarSpawnPool().Entries())
            ids.insert(car->StringId());
        return ids;
    }
};

TEST_F(LevelSpawnPoolTest, ARangeOfTierTwoAloneLeavesOutTheInitialTiersCars) {
    // level_b: initial tier 1, minimum and maximum tier 2.
    ASSERT_TRUE(spawner->LoadLevel(1));
    EXPECT_EQ(PoolIds(), (std::set<std::string>{"car_b", "car_b2"}));
    // Each kind once, with its own spawn weight (the tier list gave car_b 9 and 1).
    EXPECT_FLOAT_EQ(authoring->CarSpawnPool().Sum(), 0.75f + 0.5f);
}

TEST_F(LevelSpawnPoolTest, TheInitialTierComesFirstAndExcludedKindsNeverJoin) {
    // level_c: initial tier 3 (outside its range 1..2, so it adds nothing), car_b2 excluded.
    ASSERT_TRUE(spawner->LoadLevel(2));
    EXPECT_EQ(PoolIds(), (std::set<std::string>{"car_a", "car_b"}));
    // level_a: tier 1's list brings car_a and car_b; tier 2 adds car_b2 only.
    ASSERT_TRUE(spawner->LoadLevel(0));
    EXPECT_EQ(PoolIds(), (std::set<std::string>{"car_a", "car_b", "car_b2"}));
    const auto& entries = authoring->CarSpawnPool().Entries();
    ASSERT_EQ(entries.size(), 3u);
    auto it = entries.begin();
    EXPECT_EQ((it++)->second->StringId(), "car_a");
    EXPECT_EQ((it++)->second->StringId(), "car_b");
    EXPECT_EQ((it++)->second->StringId(), "car_b2");
}

TEST_F(LevelSpawnPoolTest, ThePoolAndTheBuildingTableReachTheirSystems) {
    ASSERT_TRUE(spawner->LoadLevel(1));
    auto* cars = world->GetExistingSystem<Spawning::CarSpawnerSystem>();
    auto* purchases = world->GetExistingSystem<BuildingSpots::TryPurchaseBuildingSystem>();
    ASSERT_TRUE(cars && purchases);
    EXPECT_EQ(cars->GetSpawnPool(), &authoring->CarSpawnPool());
    EXPECT_EQ(purchases->SpawnTable(), Level(1).BuildingTable());
    // Kept by reference: a kind added later is in the spawner's pool too.
    Hub::MergedCar.OnNext(Car("car_a"));  // tier 1, outside 2..2: refused
    EXPECT_EQ(cars->GetSpawnPool()->Count(), 2u);
    ASSERT_TRUE(spawner->LoadLevel(0));
    EXPECT_EQ(purchases->SpawnTable(), Level(0).BuildingTable());
    // The pool goes with its owner.
    scene->DestroyImmediate(authoring->Object());
    EXPECT_EQ(cars->GetSpawnPool(), nullptr);
}

struct OfferCase {
    std::size_t level;
    const char* car;
    bool joins;
};

TEST_F(LevelSpawnPoolTest, MergedCarsJoinWhenTheLevelAllowsThem) {
    const OfferCase cases[] = {
        {1, "car_c", false},   // tier 3 outside 2..2, and the range limits merged cars
        {1, "car_b", false},   // already in the pool
        {2, "car_c", true},    // level_c lets merged cars of any tier in
        {2, "car_b2", false},  //   but never an excluded kind
        {0, "car_c", false},   // level_a: tier 3 outside 1..2
    };
    for (const OfferCase& c : cases) {
        ASSERT_TRUE(spawner->LoadLevel(static_cast<std::int32_t>(c.level)));
        const std::size_t before = authoring->CarSpawnPool().Count();
        Hub::MergedCar.OnNext(Car(c.car));
        EXPECT_EQ(authoring->CarSpawnPool().Count(), before + (c.joins ? 1 : 0))
            << Level(c.level).StringId() << " " << c.car;
    }
    // A joined kind counts with its own weight, and a second offer adds nothing.
    ASSERT_TRUE(spawner->LoadLevel(2));
    const float sum = authoring->CarSpawnPool().Sum();
    Hub::MergedCar.OnNext(Car("car_c"));
    Hub::MergedCar.OnNext(Car("car_c"));
    EXPECT_FLOAT_EQ(authoring->CarSpawnPool().Sum(), sum + 0.25f);
}

}  // namespace
}  // namespace lotmerge::leveltest
