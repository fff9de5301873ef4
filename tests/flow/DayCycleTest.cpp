/*
 * Follows two markers of the day through the real game world: `GameRunning`, which appears and
 * goes within the signal calls, and `DayChangedData`, which needs ticks to go. Signals are fired
 * first and the markers are counted between ticks, so the tests fix when each one exists.
 */
#include <gtest/gtest.h>

#include "common/GameWorld.h"

#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace lotmerge::flowtest {

using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

class DayCycleTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing::BuildGameWorld(); }
    void Tick() { testing::Tick(*world); }
    // Counts instead of asking for a singleton, so that a marker created twice shows up as 2.
    int Count(const ecs::QueryDesc& desc) {
        return world->EntityManager().CreateEntityQuery(desc).CalculateEntityCount();
    }
    std::unique_ptr<ecs::World> world;
};

TEST_F(DayCycleTest, GameRunningLivesFromGameStartedToTheEndOfTheDay) {
    EXPECT_EQ(Count(ecs::QueryDesc().All<GM::GameRunning>()), 0);
    SignalExt::Fire(Hub::GameStarted);
    EXPECT_TRUE(world->EntityManager().HasSingleton<GM::GameRunning>());
    // In the first round the day is already running, so `GameStarted` comes twice before the end.
    // The end must still leave no marker at all.
    for (auto* channel : {&Hub::DayComplete, &Hub::LevelComplete, &Hub::LevelFailed}) {
        SignalExt::Fire(Hub::GameStarted);
        SignalExt::Fire(*channel);  // removed within the same call
        EXPECT_EQ(Count(ecs::QueryDesc().All<GM::GameRunning>()), 0);
    }
}

TEST_F(DayCycleTest, NextDayMarkerExistsBeforeTheNewDayAndLivesOneTick) {
    Tick();
    // A car in line on its way to a spot: the day's rules neither win nor fail the level.
    const ecs::Entity car = world->EntityManager().CreateEntity();
    // `MoveToParkingSpot` stands against a win, and `CarLineReference` against a failure.
    world->EntityManager().AddComponent<Movement::MoveToParkingSpot>(car);
    world->EntityManager().AddComponent(car, Spawning::CarLineReference{});
    world->EntityManager().AddComponent(car, Movement::MoveSpeed{1.0f});
    SignalExt::Fire(Hub::LoadNextDay);
    SignalExt::Fire(Hub::GameStarted);
    // Both markers are there before a tick has run, so the first tick of the new day already sees
    // the change.
    EXPECT_EQ(Count(ecs::QueryDesc().All<GM::DayChangedData>()), 1);
    EXPECT_EQ(Count(ecs::QueryDesc().All<GM::GameRunning>()), 1);
    Tick();  // seen in this tick; its destruction is recorded
    EXPECT_EQ(Count(ecs::QueryDesc().All<GM::DayChangedData>()), 1);
    Tick();  // destroyed at the next-frame playback
    EXPECT_EQ(Count(ecs::QueryDesc().All<GM::DayChangedData>()), 0);
    // Only the day-change marker is gone; the day itself runs on until it is completed below.
    EXPECT_EQ(Count(ecs::QueryDesc().All<GM::GameRunning>()), 1);
    SignalExt::Fire(Hub::DayComplete);
}

}  // namespace lotmerge::flowtest
