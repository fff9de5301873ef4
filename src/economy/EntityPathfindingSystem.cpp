/*
 * Moves path-following entities on once per tick. Paths come in from the navigation service before
 * the loop, which then goes entity by entity: update the standstill timer, renew the destination
 * if needed, follow the path. TraversePath comes last so that a destination renewed here is
 * requested in the same tick.
 */
#include "economy/EntityPathfindingSystem.h"

#include "economy/EntityPathfinder.h"
#include "economy/Navigation.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::AI {

void EntityPathfindingSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void EntityPathfindingSystem::OnCreate() {
    _query = GetEntityQuery(ecs::QueryDesc()
                                .ReadOnly<ecs::Managed<EntityPathfinder>, PathDestination>()
                                .All<RepathIfStuck>());
}

void EntityPathfindingSystem::OnUpdate() {
    Navigation::Service().Update();
    const float dt = Time().DeltaTime;
    _query.ForEach([dt](RepathIfStuck& stuck, const ecs::Managed<EntityPathfinder>& managed,
                        const PathDestination& destination) {
        EntityPathfinder* pathfinder = managed.Object;
        // A disabled pathfinder's entity lives on until the next begin-frame playback.
        if (!pathfinder || !pathfinder->IsActiveAndEnabled()) return;
        const glm::vec3 p = pathfinder->Position();
        if (p == stuck.LastPosition)
            stuck.SamePositionTime += dt;
        else
            stuck.SamePositionTime = 0.0f;
        stuck.LastPosition = p;
        // With a delay of 2 and ticks of 0.5, four still ticks give 2.0, which is not yet greater;
        // the fifth asks again. ResetToInitialState zeroes the pathfinder's destination, so a
        // re-enabled one differs from any non-zero target and gets it back.
        if (stuck.SamePositionTime > stuck.RepathCheckDelay ||
            destination.Destination != pathfinder->Destination()) {
            pathfinder->SetDestination(destination.Destination);
            stuck.SamePositionTime = 0.0f;
        }
        pathfinder->TraversePath();
    });
}

}  // namespace lotmerge::AI

LOTMERGE_REGISTER_SYSTEM(lotmerge::AI::EntityPathfindingSystem);
