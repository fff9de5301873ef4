/*
 * Takes cars that have stopped or are held off their lines, then retires cars, visitors and
 * merged-away objects whose entities carry the matching marks. Line references and parking marks
 * are removed through the next-frame buffer, while the Decommission calls act at once, so anything
 * needed from an entity must be read before its call.
 */
#include "traffic/DecommissionSystem.h"

#include "economy/Visitor.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "interaction/MergeTarget.h"
#include "platform/ecs/World.h"
#include "traffic/Car.h"

namespace lotmerge::Spawning {

using AI::PathDestinationReached_Tag;

void DecommissionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void DecommissionSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _stoppedCarsQuery =
        GetEntityQuery(ecs::QueryDesc().All<CarLineReference>().None<Movement::MoveSpeed>());
    _heldCarsQuery = GetEntityQuery(ecs::QueryDesc().All<CarLineReference, Merging::Selected>());
    // Cars bound for a parking spot reach the end of a path too. Leaving out MoveToParkingSpot
    // keeps them in play, so only the other arrivals are retired.
    _carsAtReturnPointQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<PathDestinationReached_Tag, ecs::Managed<Cars::Car>>()
                           .None<Movement::MoveToParkingSpot>());
    // Arrival alone does not retire a visitor; it must also carry DecommissionOnPathReached.
    _visitorsAtEndQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<ecs::Managed<Visitors::Visitor>, PathDestinationReached_Tag>()
                           .ReadOnly<DecommissionOnPathReached>());
    _mergedAwayQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<Parking::Occupies, ecs::Managed<Merging::MergeTarget>>()
                           .ReadOnly<ShouldDecommission>());
}

void DecommissionSystem::OnUpdate() {
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    // Without the reference a car no longer matches the query of CarReturnSystem, so the end of
    // the day does not send a parked or held car away.
    ecb.RemoveComponentForQuery<CarLineReference>(_stoppedCarsQuery);
    ecb.RemoveComponentForQuery<CarLineReference>(_heldCarsQuery);

    ecs::EntityManager& em = EntityManager();
    // Retiring ends the object's entity, so each step gathers first and checks again per call.
    for (ecs::Entity e : _carsAtReturnPointQuery.ToEntityArray()) {
        if (!_carsAtReturnPointQuery.Matches(e)) continue;
        em.GetManagedComponent<Cars::Car>(e)->Decommission();
    }
    for (ecs::Entity e : _visitorsAtEndQuery.ToEntityArray()) {
        if (!_visitorsAtEndQuery.Matches(e)) continue;
        em.GetManagedComponent<Visitors::Visitor>(e)->Decommission();
    }
    for (ecs::Entity e : _mergedAwayQuery.ToEntityArray()) {
        if (!_mergedAwayQuery.Matches(e)) continue;
        // The spot is read from Occupies before the object is retired, since the component goes
        // with the entity. Without this removal the spot would stay marked as occupied after its
        // car is gone.
        ecb.RemoveComponent<Parking::Occupied>(em.GetComponent<Parking::Occupies>(e).Value);
        em.GetManagedComponent<Merging::MergeTarget>(e)->Decommission();
    }
}

}  // namespace lotmerge::Spawning

LOTMERGE_REGISTER_SYSTEM(lotmerge::Spawning::DecommissionSystem);
