/*
 * Turns ready spawners into cars on their lines. Each update gathers the matching spawners, passes
 * over those whose line is full, takes Active from those at the daily limit, and hands the others
 * to SpawnAt, which rolls a kind, takes a car from the pool, dresses it and ties it to the line.
 * Changes recorded here wait in the next-frame buffer, while the pool call and the counters take
 * effect at once. The TimeDelay put on a spawner keeps it out of the query until it is removed.
 */
#include "traffic/CarSpawnerSystem.h"

#include "content/records/CarData.h"
#include "content/tiering/ProbabilityTable.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/Car.h"
#include "traffic/CarSpawner.h"
#include "traffic/TrafficSettings.h"

namespace lotmerge::Spawning {

using SignalsFramework::Hub;
using Timing::CarWaitDelay;
using Timing::TimeDelay;

void CarSpawnerSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void CarSpawnerSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    // Resets write into this same integer rather than replace it, so pointers from
    // TotalCarsSpawnedCounter stay valid from day to day.
    _totalCarsSpawned = std::make_unique<std::int32_t>(0);
    _spawnersQuery = GetEntityQuery(ecs::QueryDesc()
                                        .ReadOnly<ecs::Managed<CarSpawner>, CarWaitDelay>()
                                        .ReadOnly<SpawnerSettings, GM::Active>()
                                        .None<TimeDelay>());
    RequireForUpdate<GM::GameRunning>();
    _subs.push_back(
        Hub::LoadNextDay.Subscribe([this](const rx::Unit&) { *_totalCarsSpawned = 0; }));
    _subs.push_back(Hub::Cleanup.Subscribe([this](const rx::Unit&) { *_totalCarsSpawned = 0; }));
}

void CarSpawnerSystem::OnDestroy() {
    // The subscriptions go first because their handlers write through the counter; freeing it
    // earlier would leave them a null pointer.
    EntitiesExt::SystemExt::SafeDispose(_subs);
    _totalCarsSpawned.reset();
}

void CarSpawnerSystem::OnUpdate() {
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    ecs::EntityManager& em = EntityManager();
    // Taking a car from the pool creates its entity, so the spawners are gathered first.
    for (ecs::Entity spawnerEntity : _spawnersQuery.ToEntityArray()) {
        if (!_spawnersQuery.Matches(spawnerEntity)) continue;
        const CarSpawner* spawner = em.GetManagedComponent<CarSpawner>(spawnerEntity);
        if (!spawner) continue;
        const auto* quantity = em.TryGetComponent<QuantityPerLine>(spawner->CarLine());
        // A full line costs the spawner neither Active nor a delay, so it is tried again on the
        // next update and spawns once Current is below Max.
        if (!quantity || quantity->Current >= quantity->Max) continue;
        // With a limit of 20, a count of 19 still allows the twentieth car; at 20 the spawner
        // loses Active and rests until StartSpawning marks it again.
        if (*_totalCarsSpawned >=
            em.GetComponent<SpawnerSettings>(spawnerEntity).TotalMaxQuantity) {
            ecb.RemoveComponent<GM::Active>(spawnerEntity);
            continue;
        }
        // A failed spawn is not counted and sets no delay, so the spawner tries again on the next
        // update.
        if (!SpawnAt(spawnerEntity, ecb)) continue;
        ++*_totalCarsSpawned;
        ++_carsSpawnedInRun;
    }
}

bool CarSpawnerSystem::SpawnAt(ecs::Entity spawnerEntity, ecs::EntityCommandBuffer& ecb) {
    if (!_spawnPool || _spawnPool->Empty()) {
        // Failed spawns repeat on each update, so the flag keeps the log to a single message; the
        // missing car below is handled the same way.
        if (!_reportedMissingPool)
            log::Error("CarSpawnerSystem:: no car kinds to spawn: the level set no spawn pool");
        _reportedMissingPool = true;
        return false;
    }
    const Cars::CarData* data = _spawnPool->Roll();
    if (!data) return false;
    const auto& carTemplate = Cars::TrafficSettings::Game().CarTemplate();
    Cars::Car* car = Pooling::PoolingExt::Pool<Cars::Car>(carTemplate.Asset);
    if (!car || car->Entity().IsNull()) {
        if (!_reportedMissingCar)
            log::Error("CarSpawnerSystem:: cannot take a car from the pool (car template '{}')",
                       carTemplate.Path);
        _reportedMissingCar = true;
        // A car without an entity cannot join a line, so it is handed back instead of being left
        // outside the pool.
        if (car) car->Decommission();
        return false;
    }
    ecs::EntityManager& em = EntityManager();
    // The car's entity exists now; look the spawner up again rather than hold a reference.
    const CarSpawner& spawner = *em.GetManagedComponent<CarSpawner>(spawnerEntity);
    const ecs::Entity line = spawner.CarLine();
    car->InitAsInLine(*data);
    car->SetupMergeData(*data);
    car->SetPositionRotation(spawner.SpawnPos(), spawner.SpawnRot());
    car->SetupModel(*data, true);

    const ecs::Entity carEntity = car->Entity();
    // CarReturnSystem follows this reference to the game-over point, and DecommissionSystem
    // removes it once the car has stopped or is held.
    ecb.AddComponent(carEntity, CarLineReference{line});
    ecb.AddComponent(carEntity, em.GetComponent<CarWaitDelay>(spawnerEntity));
    // The car gets its own copy of the point, so a later change on the line does not redirect it.
    // A line without one leaves the car without this component.
    if (const auto* returnPoint = em.TryGetComponent<Movement::MoveToOnDelayComplete>(line))
        ecb.AddComponent(carEntity, *returnPoint);
    const glm::vec2 delay = em.GetComponent<SpawnerSettings>(spawnerEntity).SpawnDelay;
    // TimeDelay holds the moment the wait ends, not its length: at elapsed time 100, a range of 2
    // to 5 gives a value between 102 and 105.
    ecb.AddComponent(
        spawnerEntity,
        TimeDelay{Time().ElapsedTime + static_cast<double>(random::Range(delay.x, delay.y))});
    return true;
}

}  // namespace lotmerge::Spawning

LOTMERGE_REGISTER_SYSTEM(lotmerge::Spawning::CarSpawnerSystem);
