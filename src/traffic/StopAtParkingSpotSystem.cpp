/*
 * Ends the drive to a parking spot in one of two ways, arrival or pick-up, each with its own
 * query. Both groups are counted and get the same components removed, then their merge handles
 * receive a new home pose. The removals are only recorded here, so the queries still match the
 * same cars when the poses are set further down.
 */
#include "traffic/StopAtParkingSpotSystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "interaction/MergeTarget.h"
#include "platform/ecs/World.h"

namespace lotmerge::ParkingSpots {

using AI::PathDestinationReached_Tag;
using HybridTransformations::Position;
using HybridTransformations::Rotation;
using Merging::MergeTarget;
using Movement::MoveToParkingSpot;

void StopAtParkingSpotSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void StopAtParkingSpotSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _arrivedQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<MoveToParkingSpot, PathDestinationReached_Tag>());
    // Excluding the reached tag keeps the two queries apart: a car that arrives while selected is
    // treated as arrived only, so it is counted once and its home is set once.
    _pickedUpQuery = GetEntityQuery(ecs::QueryDesc()
                                        .ReadOnly<MoveToParkingSpot, Merging::Selected>()
                                        .ReadOnly<ecs::Managed<MergeTarget>, Parking::Occupies>()
                                        .None<PathDestinationReached_Tag>());
}

// Removal is by query, so one call per component covers all matched cars. Parking::Occupies is not
// in the list, which is why the car keeps its claim on the spot. Taking MoveToParkingSpot off also
// takes the car out of both queries once the buffer has played back.
void StopAtParkingSpotSystem::StripQueryFromMovement(const ecs::EntityQuery& query,
                                                     ecs::EntityCommandBuffer& ecb) {
    ecb.RemoveComponentForQuery<AI::RepathIfStuck>(query);
    ecb.RemoveComponentForQuery<AI::PathDestination>(query);
    ecb.RemoveComponentForQuery<PathDestinationReached_Tag>(query);
    ecb.RemoveComponentForQuery<MoveToParkingSpot>(query);
    ecb.RemoveComponentForQuery<Movement::MoveSpeed>(query);
    ecb.RemoveComponentForQuery<Movement::RotationSpeed>(query);
    ecb.RemoveComponentForQuery<Rewards::RewardData>(query);
    ecb.RemoveComponentForQuery<Movement::LineMoveSpeed>(query);
    ecb.RemoveComponentForQuery<Movement::ParkingMoveSpeed>(query);
    ecb.RemoveComponentForQuery<Movement::MovementDelay>(query);
    ecb.RemoveComponentForQuery<Movement::DetectObstacles>(query);
    ecb.RemoveComponentForQuery<Movement::MoveUntilRoadBlock>(query);
    ecb.RemoveComponentForQuery<GM::Active>(query);
}

void StopAtParkingSpotSystem::OnUpdate() {
    // Two arrivals and one pick-up in a tick add 3. The count relies on the recorded removals
    // landing before the next update; a car still matching then would be counted again.
    _carsParkedInRun +=
        _arrivedQuery.CalculateEntityCount() + _pickedUpQuery.CalculateEntityCount();
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    StripQueryFromMovement(_arrivedQuery, ecb);
    StripQueryFromMovement(_pickedUpQuery, ecb);

    ecs::EntityManager& em = EntityManager();
    for (ecs::Entity car : _arrivedQuery.ToEntityArray()) {
        MergeTarget* target = em.GetManagedComponent<MergeTarget>(car);
        const auto* position = em.TryGetComponent<Position>(car);
        const auto* rotation = em.TryGetComponent<Rotation>(car);
        // A car lacking a handle or either half of its pose is still stripped and counted, but its
        // home stays as it was.
        if (target && position && rotation)
            target->SetInitialPositionRotation(position->Value, rotation->Value);
    }
    _pickedUpQuery.ForEach([&](ecs::Entity car, const Parking::Occupies& occupies) {
        // The pose is read from the occupied spot, not from the car, which may be anywhere on its
        // way.
        const auto* position = em.TryGetComponent<Position>(occupies.Value);
        const auto* rotation = em.TryGetComponent<Rotation>(occupies.Value);
        if (position && rotation)
            em.GetManagedComponent<MergeTarget>(car)->SetInitialPositionRotation(position->Value,
                                                                                 rotation->Value);
    });
}

}  // namespace lotmerge::ParkingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::ParkingSpots::StopAtParkingSpotSystem);
