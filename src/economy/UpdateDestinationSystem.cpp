/*
 * Moves entities through the stages of a trip by swapping components: a finished wait becomes a
 * destination, and a destination close enough becomes an arrival tag. All changes are recorded in
 * one command buffer, so the queries in an update do not see what that same update records.
 */
#include "economy/UpdateDestinationSystem.h"

#include <glm/geometric.hpp>

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/ecs/World.h"

namespace lotmerge::AI {

using HybridTransformations::Position;
using Movement::MoveToOnDelayComplete;

void UpdateDestinationSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

void UpdateDestinationSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _reachedQuery = GetEntityQuery(ecs::QueryDesc().All<PathDestinationReached_Tag>());
    // An entity that already has a destination is left out, so a finished wait does not overwrite
    // a trip under way.
    _delayCompleteQuery = GetEntityQuery(
        ecs::QueryDesc()
            .ReadOnly<MoveToOnDelayComplete, Timing::TimeDelayComplete_Tag>()
            .None<PathDestination, Movement::MoveUntilRoadBlock, Spawning::SpawnerSettings>());
    // Skipping tagged entities keeps an entity from having its tag removed and added in the same
    // tick.
    _arrivalQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<PathDestination, Position>().None<PathDestinationReached_Tag>());
}

// The per-entity work is a comparison or two; it runs on the main thread.
void UpdateDestinationSystem::OnUpdate() {
    ecs::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    ecb.RemoveComponentForQuery<PathDestinationReached_Tag>(_reachedQuery);

    _delayCompleteQuery.ForEach([&ecb](ecs::Entity e, const MoveToOnDelayComplete& moveTo) {
        ecb.AddComponent(e, moveTo.AsPathDestination());
        // Without these removals the entity would match again once its PathDestination was gone.
        ecb.RemoveComponent<MoveToOnDelayComplete>(e);
        ecb.RemoveComponent<Timing::TimeDelayComplete_Tag>(e);
    });

    _arrivalQuery.ForEach(
        [&ecb](ecs::Entity e, const PathDestination& destination, const Position& position) {
            // Squared lengths are compared, which saves a root: an offset of (1, 0, 2) gives 5 and
            // counts as arrived for a ToleranceSqr of 9, and so does (0, 0, 3), which gives
            // exactly 9.
            const glm::vec3 d = position.Value - destination.Destination;
            if (glm::dot(d, d) <= destination.ToleranceSqr)
                ecb.AddComponent<PathDestinationReached_Tag>(e);
        });
}

}  // namespace lotmerge::AI

LOTMERGE_REGISTER_SYSTEM(lotmerge::AI::UpdateDestinationSystem);
