// The shipped game run headless for five game minutes, started the way --autostart starts it
// (GameStarted, as the lobby's play button raises it): cars spawn on the lines of the first
// level, queue, are sent to spots and park; cars that wait too long leave and go back to the
// pool. Nothing is logged as an error, every car is either on the map or in its pool, and the
// number of entities stays bounded.

#include <gtest/gtest.h>

#include <string>

#include "content/ContentSet.h"
#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/Hub.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "root/GameApplication.h"
#include "support/pooling/GenericPool.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/Car.h"
#include "traffic/CarSpawnerSystem.h"
#include "traffic/ShippedGameTest.h"
#include "traffic/StopAtParkingSpotSystem.h"

namespace lotmerge::traffictest {
namespace {

class ShippedTrafficTest : public ShippedGameTest {
protected:
    ShippedTrafficTest() : ShippedGameTest("lotmerge-traffic-") {}
};

TEST_F(ShippedTrafficTest, FiveMinutesOfTheFirstLevelSpawnQueueParkAndRetireCars) {
    constexpr float kDt = 1.0f / 60.0f;
    engine::Engine engine;
    GameApplication app(engine);
    app.SetContentFolder(LOTMERGE_SOURCE_DIR "/content");
    const std::size_t errorsBefore = log::Count(log::Level::Error);
    ASSERT_TRUE(app.Start());
    engine.Frame(kDt);  // the first level is built
    ecs::World* world = EntitiesExt::AutomaticCustomWorldBootstrap::World();
    ASSERT_NE(world, nullptr);
    auto& em = world->EntityManager();
    const auto* level = app.Content()->LevelList().AllLevels().front();
    const auto& carTemplate = app.Content()->GameSettings().CarTemplate();
    ASSERT_NE(carTemplate.Asset, nullptr);

    auto cars = em.CreateEntityQuery(ecs::QueryDesc().All<ecs::Managed<Cars::Car>>());
    auto parkedCars = em.CreateEntityQuery(ecs::QueryDesc()
                                               .All<ecs::Managed<Cars::Car>, Parking::Occupies>()
                                               .None<Movement::MoveSpeed>());
    auto waitingCars = em.CreateEntityQuery(
        ecs::QueryDesc().All<Timing::CarWaitDelay, Timing::TimeDelay, ecs::Managed<Cars::Car>>());
    for (int i = 0; i < 5; ++i)
        engine.Frame(kDt);
    // The level starts with its initial parked cars, and, on a fresh profile, the two cars of
    // the drag tutorial; nothing drives before play starts.
    const int tutorialCars = level->HasTutorial() ? 2 : 0;
    EXPECT_EQ(parkedCars.CalculateEntityCount(), level->InitialCarsOnParking() + tutorialCars);
    const int initialParked = parkedCars.CalculateEntityCount();

    SignalsFramework::Hub::GameStarted.OnNext(rx::Unit{});
    auto& spawner = *world->GetExistingSystem<Spawning::CarSpawnerSystem>();
    std::size_t maxEntities = 0;
    int maxWaiting = 0;
    for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
        engine.Frame(kDt);
        maxEntities = std::max(maxEntities, em.EntityCount());
        maxWaiting = std::max(maxWaiting, waitingCars.CalculateEntityCount());
    }

    // The day's cars came, waited at the road blocks and most of them parked.
    EXPECT_EQ(spawner.TotalCarsSpawned(), level->MaxCarsToSpawnPerDay());
    EXPECT_EQ(spawner.CarsSpawnedInRun(), level->MaxCarsToSpawnPerDay());
    EXPECT_GT(maxWaiting, 0);
    const int parked = parkedCars.CalculateEntityCount();
    EXPECT_GT(parked, initialParked + level->MaxCarsToSpawnPerDay() / 2);
    const auto& stop = *world->GetExistingSystem<ParkingSpots::StopAtParkingSpotSystem>();
    EXPECT_EQ(stop.CarsParkedInRun(), parked - initialParked);
    EXPECT_EQ(log::Count(log::Level::Error), errorsBefore);

    // Every car is either on the map with a live entity or back in the pool.
    const auto* pool =
        Pooling::PoolingExt::GenericPoolerInstance()->FindPool(carTemplate.Asset.get());
    ASSERT_NE(pool, nullptr);
    std::size_t inUseWithEntity = 0;
    for (Pooling::IGenericPoolElement* element : pool->InUseElements.Items()) {
        auto* car = dynamic_cast<Cars::Car*>(element);
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->Object().ActiveSelf());
        if (!car->Entity().IsNull() && em.Exists(car->Entity())) ++inUseWithEntity;
    }
    for (Pooling::IGenericPoolElement* element : pool->AvailableElements.Items())
        EXPECT_FALSE(element->PooledObject().ActiveSelf());
    EXPECT_EQ(inUseWithEntity, pool->InUseElements.Size());
    EXPECT_EQ(static_cast<std::size_t>(cars.CalculateEntityCount()), pool->InUseElements.Size());
    // Retired cars were reused: no more cars were ever built than were on the map at once.
    EXPECT_LE(pool->InUseElements.Size() + pool->AvailableElementsCount(),
              static_cast<std::size_t>(initialParked + level->MaxCarsToSpawnPerDay()));
    // A bounded world: the map, its cars and their visitors, nothing piling up.
    EXPECT_LT(maxEntities, 400u);
    app.Stop();
}

}  // namespace
}  // namespace lotmerge::traffictest
