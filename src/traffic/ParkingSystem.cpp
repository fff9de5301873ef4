/*
 * Sends at most one waiting car per update to a randomly chosen free spot. Dropping the two delay
 * components takes the car out of the waiting query, and Occupied takes the spot out of the free
 * one. Both changes wait for the next-frame buffer's playback. The added components give the car
 * its destination and mark it as bound for a spot, which ObstacleDetectionSystem uses to let such
 * cars pass each other.
 */
#include "traffic/ParkingSystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "platform/random/Random.h"
#include "traffic/ParkingSpot.h"
#include "traffic/TrafficSettings.h"

namespace lotmerge::Parking {

using HybridTransformations::Position;
using Timing::CarWaitDelay;
using Timing::TimeDelay;

void ParkingSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void ParkingSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _freeSpotsQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<ecs::Managed<ParkingSpot>, Position>().None<Occupied>());
    // Having a CarWaitDelay and a TimeDelay is not enough: entities still driving along their line
    // and those with SpawnerSettings are left out.
    _waitingCarsQuery = GetEntityQuery(ecs::QueryDesc()
                                           .ReadOnly<CarWaitDelay, TimeDelay>()
                                           .None<Movement::MoveUntilRoadBlock>()
                                           .None<Spawning::SpawnerSettings>());
}

void ParkingSystem::OnUpdate() {
    const std::vector<ecs::Entity> spots = _freeSpotsQuery.ToEntityArray();
    if (spots.empty()) return;
    const std::vector<ecs::Entity> cars = _waitingCarsQuery.ToEntityArray();
    if (cars.empty()) return;

    ecs::EntityManager& em = EntityManager();
    const ecs::Entity car = cars.front();
    const ecs::Entity spot =
        spots[static_cast<std::size_t>(random::Range(0, static_cast<int>(spots.size())))];
    const glm::vec3 spotPosition = em.GetComponent<Position>(spot).Value;
    const auto* parkingSpeed = em.TryGetComponent<Movement::ParkingMoveSpeed>(car);

    auto& ecb = _ecbSystem->CreateCommandBuffer();
    ecb.RemoveComponent<TimeDelay>(car);
    ecb.RemoveComponent<CarWaitDelay>(car);
    // The spot is claimed as the car sets off, not on arrival, so it is not offered to another car
    // during the drive.
    ecb.AddComponent(spot, Occupied{car});
    ecb.AddComponent(car, Occupies{spot});
    ecb.AddComponent<Movement::MoveToParkingSpot>(car);
    ecb.AddComponent<Visitors::SpawnVisitorOnPathReached>(car);
    ecb.AddComponent(
        car, AI::PathDestination{spotPosition, Cars::TrafficSettings::Game().SpotToleranceSqr()});
    // A car without a ParkingMoveSpeed keeps whatever MoveSpeed it has.
    if (parkingSpeed) ecb.AddComponent(car, Movement::MoveSpeed{parkingSpeed->Value});
}

}  // namespace lotmerge::Parking

LOTMERGE_REGISTER_SYSTEM(lotmerge::Parking::ParkingSystem);
