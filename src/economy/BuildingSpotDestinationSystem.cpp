/*
 * Chooses where each steered visitor walks. Every update first copies the built spots and despawn
 * points into lists, then goes through the visitors: one whose spot is still occupied is left
 * alone, another gets the nearest entrance, and the rest are sent to an exit. Removing the
 * steering component waits in a command buffer, so the set of visitors does not change while it is
 * being walked.
 */
#include "economy/BuildingSpotDestinationSystem.h"

#include "content/level/VisitorDespawnPoint.h"
#include "economy/BuildingSpot.h"
#include "frame/Components.h"
#include "platform/ecs/World.h"

namespace lotmerge::Visitors {

using HybridTransformations::Position;

void BuildingSpotDestinationSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;  // a member of the root simulation group
}

void BuildingSpotDestinationSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _visitorsQuery = GetEntityQuery(ecs::QueryDesc()
                                        .ReadOnly<Position>()
                                        .All<Movement::MoveToBuildingSpot, AI::PathDestination>());
    _builtSpotsQuery = EntityManager().CreateEntityQuery(
        ecs::QueryDesc()
            .ReadOnly<ecs::Managed<Buildings::BuildingSpot>, Parking::Occupied>()
            .ReadOnly<Buildings::BuildingEntranceData>());
    _despawnPointsQuery = EntityManager().CreateEntityQuery(
        ecs::QueryDesc().ReadOnly<ecs::Managed<Levels::VisitorDespawnPoint>, Position>());
    _gameRunningQuery =
        EntityManager().CreateEntityQuery(ecs::QueryDesc().ReadOnly<GM::GameRunning>());
}

namespace {

// The nearest target by squared distance; among equal distances the later one.
template <typename Targets>
const auto* Nearest(const Targets& targets, glm::vec3 from) {
    // Returns null for an empty list. With squared distances 9, 4, 4 the third target wins, since
    // an equal distance replaces the best so far. The pointer leads into the list and holds only
    // while the list is unchanged.
    const typename Targets::value_type* best = nullptr;
    float bestSqr = 0.0f;
    for (const auto& target : targets) {
        const glm::vec3 d = target.position - from;
        const float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
        if (!best || sqr <= bestSqr) {
            best = &target;
            bestSqr = sqr;
        }
    }
    return best;
}

}  // namespace

void BuildingSpotDestinationSystem::OnUpdate() {
    _builtSpots.clear();
    _builtSpotsQuery.ForEach(
        [&](ecs::Entity spot, const Buildings::BuildingEntranceData& entrance) {
            _builtSpots.push_back({spot, entrance.Position});
        });
    _despawnPoints.clear();
    _despawnPointsQuery.ForEach([&](ecs::Entity point, const Position& at) {
        _despawnPoints.push_back({point, at.Value});
    });
    // When no GameRunning entity exists, both steering branches below are skipped, so even a
    // visitor whose spot is still built is sent away.
    const bool forceAway = _gameRunningQuery.IsEmpty();

    ecs::EntityManager& em = EntityManager();
    ecs::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    _visitorsQuery.ForEach([&](ecs::Entity visitor, const Position& position,
                               Movement::MoveToBuildingSpot& target,
                               AI::PathDestination& destination) {
        // The destination is not rewritten here; only the spot losing Occupied, or the day ending,
        // makes the visitor choose again. The null test comes first so that no component is looked
        // up on a null entity.
        if (!forceAway && !target.SpotEntity.IsNull() &&
            em.HasComponent<Parking::Occupied>(target.SpotEntity))
            return;
        if (!forceAway && !_builtSpots.empty()) {
            const Target* spot = Nearest(_builtSpots, position.Value);
            target.SpotEntity = spot->entity;
            destination.Destination = spot->position;
            return;
        }
        const Target* exit = Nearest(_despawnPoints, position.Value);
        destination.Destination = exit ? exit->position : glm::vec3(0.0f);
        // Once the buffer has played back, the visitor no longer matches the query, so its exit is
        // not chosen again.
        ecb.RemoveComponent<Movement::MoveToBuildingSpot>(visitor);
    });
}

}  // namespace lotmerge::Visitors

LOTMERGE_REGISTER_SYSTEM(lotmerge::Visitors::BuildingSpotDestinationSystem);
