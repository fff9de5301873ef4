// Level construction: the level index kept inside the list, the map placed from the pools, the
// channels raised in order inside one LoadLevel, and the level-changed entity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LevelTestContent.h"
#include "content/level/VisitorDespawnPoint.h"
#include "content/records/LevelData.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "frame/SubscriptionOwner.h"
#include "platform/random/Random.h"

namespace lotmerge::leveltest {
namespace {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

struct IndexCase {
    int levels;
    int progressDay;
    int currentLevel;
    int expected;  // -1: a random level
};

TEST(LevelIndexTest, KeepsTheIndexInsideTheList) {
    const IndexCase cases[] = {
        {5, 2, 4, 2},    // progress below the count decides
        {5, 0, 9, 0},    //   even when the stored index is out of range
        {5, 7, 3, 3},    // beyond the list an unfinished level is played again
        {5, 7, 9, 4},    //   an index past the end becomes the last level
        {5, 7, -1, -1},  // a completed level is followed by a random one
        {5, 7, -4, -1},  //   and so is a damaged negative index
        {1, 3, -1, 0},   // one level: the random one is that level
    };
    for (const IndexCase& c : cases) {
        PlayerProfile::SetProgressDay(c.progressDay);
        PlayerProfile::SetCurrentLevel(c.currentLevel);
        random::Seed(77);
        const int drawn = random::Range(0, c.levels);
        random::Seed(77);
        Levels::LevelSpawner::ValidateLevelIndex(c.levels);
        const std::string label =
            ::testing::PrintToString(std::vector<int>{c.levels, c.progressDay, c.currentLevel});
        EXPECT_EQ(PlayerProfile::CurrentLevel(), c.expected == -1 ? drawn : c.expected) << label;
    }
    // An empty list leaves the index alone; the load then reports it.
    PlayerProfile::SetProgressDay(0);
    PlayerProfile::SetCurrentLevel(2);
    Levels::LevelSpawner::ValidateLevelIndex(0);
    EXPECT_EQ(PlayerProfile::CurrentLevel(), 2);
}

using LevelSpawnerTest = LevelWorld;

TEST_F(LevelSpawnerTest, PlacesTheMapElementsInOrderWithTheirPlacementAndIds) {
    ASSERT_TRUE(spawner->LoadLevel(0));
    const auto& placed = spawner->CurrentElements();
    ASSERT_EQ(placed.size(), 3u);  // the editor-only element is never placed
    EXPECT_EQ(spawner->CurrentLevelData(), &Level(0));
    const Levels::MapElement& second = *placed[1].Get();
    EXPECT_TRUE(second.IsCommissioned());
    EXPECT_TRUE(second.Object().ActiveSelf());
    EXPECT_EQ(second.CustomId(), 2);
    EXPECT_NEAR(second.Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(second.LocalScale().x, 2.0f, 1e-5f);
    const glm::vec3 forward = second.Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);  // 90 degrees of yaw
    EXPECT_EQ(placed[0]->CustomId(), 1);
    EXPECT_EQ(placed[2]->CustomId(), Levels::MapElement::NoId);
    EXPECT_EQ(InUse("map/spot"), 2u);
}

TEST_F(LevelSpawnerTest, ChannelsFireInOrderWithinTheLoadAfterTheMapIsPlaced) {
    std::vector<std::string> seen;
    bool loading = false;
    SignalsFramework::SubscriptionOwner subs;
    subs.Add(Hub::Cleanup.Subscribe([&](rx::Unit) {
        // The old map is gone and the new one is not there yet.
        seen.push_back(fmt::format("Cleanup {} {}", loading, spawner->CurrentElements().size()));
    }));
    subs.Add(Hub::GenerateLevel.Subscribe([&](const Levels::LevelData* level) {
        seen.push_back(fmt::format("GenerateLevel {} {} {}", loading, level->StringId(),
                                   spawner->CurrentElements().size()));
    }));
    subs.Add(Hub::LevelGenerationCompleted.Subscribe([&](const SignalsFramework::LevelMetaData& m) {
        seen.push_back(fmt::format("LevelGenerationCompleted {} {} {}", loading, m.ActualLevelIndex,
                                   m.LevelData->StringId()));
    }));
    ASSERT_TRUE(spawner->LoadLevel(0));
    PlayerProfile::SetProgressDay(1);
    loading = true;
    SignalExt::Fire(Hub::LoadLevel);  // validates the index (now 1), then loads
    loading = false;
    const std::vector<std::string> expected = {
        "Cleanup false 0",
        "GenerateLevel false level_a 3",
        "LevelGenerationCompleted false 0 level_a",
        "Cleanup true 0",
        "GenerateLevel true level_b 1",
        "LevelGenerationCompleted true 1 level_b",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(LevelSpawnerTest, LoadingReturnsEveryPooledObjectInUseBeforePlacingTheNewMap) {
    ASSERT_TRUE(spawner->LoadLevel(0));
    const auto first = spawner->CurrentElements();
    // Cars, visitors and effects of the first level still in use.
    const auto carTemplate = scene::Template::FromText(kCarTemplate, "car");
    auto* car = Pooling::PoolingExt::Pool<Pooling::PoolElement>(carTemplate);
    auto* effect = Pooling::PoolingExt::AutoPool<Pooling::PoolElement>(carTemplate);
    ASSERT_TRUE(car && effect);

    std::size_t inUseAtCleanup = 99;
    bool firstMapRetired = false;
    SignalsFramework::SubscriptionOwner subs;
    subs.Add(Hub::Cleanup.Subscribe([&](rx::Unit) {
        inUseAtCleanup = InUse("map/spot") + InUse("map/despawn") +
                         generic->FindPool(carTemplate.get())->InUseElements.Size() +
                         autoPooler->FindPool(carTemplate.get())->InUseElements.Size();
        firstMapRetired = true;
        for (const auto& e : first)
            firstMapRetired = firstMapRetired && !e->IsCommissioned() && !e->Object().ActiveSelf();
    }));
    ASSERT_TRUE(spawner->LoadLevel(1));
    EXPECT_EQ(inUseAtCleanup, 0u);
    EXPECT_TRUE(firstMapRetired);
    EXPECT_FALSE(car->IsCommissioned());
    EXPECT_FALSE(effect->IsCommissioned());
    // Only the second map is in use now; its spot reuses one of the first map's.
    EXPECT_EQ(InUse("map/spot"), 1u);
    EXPECT_EQ(InUse("map/despawn"), 0u);
    EXPECT_EQ(spawner->CurrentElements().size(), 1u);
    EXPECT_EQ(generic->FindPool(Templates::TemplateLibrary::Global().Get("map/spot").get())
                  ->AvailableElementsCount(),
              1u);
}

TEST_F(LevelSpawnerTest, ATemplateWithoutAMapElementIsReportedAndNotLeftInUse) {
    log::CaptureSink log;
    ASSERT_TRUE(spawner->LoadLevel(1));
    EXPECT_TRUE(log.Contains(log::Level::Error,
                             "element #0 'crate': template 'map/crate' gives "
                             "no map element"));
    EXPECT_EQ(spawner->CurrentElements().size(), 1u);
    EXPECT_EQ(InUse("map/crate"), 0u);
}

TEST_F(LevelSpawnerTest, AnIndexOutsideTheListStopsTheLoad) {
    ASSERT_TRUE(spawner->LoadLevel(0));
    log::CaptureSink log;
    int raised = 0;
    SignalsFramework::SubscriptionOwner subs;
    subs.Add(Hub::Cleanup.Subscribe([&](rx::Unit) { ++raised; }));
    EXPECT_FALSE(spawner->LoadLevel(3));
    EXPECT_FALSE(spawner->LoadLevel(-1));
    EXPECT_TRUE(log.Contains(log::Level::Error, "Level index 3 is outside the level list (3"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(spawner->CurrentElements().size(), 3u);  // the current map stays
}

TEST_F(LevelSpawnerTest, TheLevelChangedEntityAppearsAtTheNextBeginFramePlayback) {
    Tick();
    const auto query =
        world->EntityManager().CreateEntityQuery(ecs::QueryDesc().All<GM::LevelChangedData>());
    ASSERT_TRUE(spawner->LoadLevel(0));
    EXPECT_EQ(query.CalculateEntityCount(), 0);  // recorded, not yet played back
    Tick();
    ASSERT_EQ(query.CalculateEntityCount(), 1);
    GM::LevelChangedData data;
    ASSERT_TRUE(world->EntityManager().TryGetSingleton(data));
    EXPECT_EQ(data.LevelId, Level(0).ResourceId());
    EXPECT_GE(data.LevelId, 0);
    EXPECT_EQ(data.MaxCarsToSpawn, 18);
    EXPECT_EQ(data.CarsToParkToWin, 12);
    Tick();
    EXPECT_EQ(query.CalculateEntityCount(), 0);  // it lives for one tick
}

TEST_F(LevelSpawnerTest, DespawnPointsCarryTheirPositionAfterTheNextPlayback) {
    ASSERT_TRUE(spawner->LoadLevel(0));
    auto* point = dynamic_cast<Levels::VisitorDespawnPoint*>(spawner->CurrentElements()[2].Get());
    ASSERT_NE(point, nullptr);
    const ecs::Entity entity = point->Bridge()->Entity();
    auto& em = world->EntityManager();
    ASSERT_TRUE(em.Exists(entity));
    EXPECT_EQ(em.GetComponent<HybridTransformations::Position>(entity).Value, glm::vec3(0.0f));
    Tick();
    EXPECT_EQ(em.GetComponent<HybridTransformations::Position>(entity).Value,
              glm::vec3(-5.0f, 0.0f, 7.0f));
    EXPECT_EQ(em.GetManagedComponent<Levels::VisitorDespawnPoint>(entity), point);
}

TEST_F(LevelSpawnerTest, ACompletedDayCountsIntoTheProfile) {
    PlayerProfile::SetProgressDay(3);
    SignalExt::Fire(Hub::DayComplete);
    EXPECT_EQ(PlayerProfile::ProgressDay(), 4);
}

TEST_F(LevelSpawnerTest, RaisesLoadLevelOnceWhenTheSceneStarts) {
    int loads = 0;
    SignalsFramework::SubscriptionOwner subs;
    subs.Add(Hub::LevelGenerationCompleted.Subscribe(
        [&](const SignalsFramework::LevelMetaData&) { ++loads; }));
    scene->Update(1.0f / 60.0f);
    scene->Update(1.0f / 60.0f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(spawner->CurrentLevelData(), &Level(0));
}

}  // namespace
}  // namespace lotmerge::leveltest
