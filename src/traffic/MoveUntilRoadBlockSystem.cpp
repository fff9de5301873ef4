/*
 * Looks ahead of each car that has MoveUntilRoadBlock and, on meeting a RoadBlock, swaps that
 * component for InsertWaitDelay_Tag. Losing the component takes the car out of this query and out
 * of MovementSystem's forward step, so it stops and is no longer tested here. ParkingSystem also
 * passes over cars that still carry it.
 */
#include "traffic/MoveUntilRoadBlockSystem.h"

#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "platform/physics/SceneColliders.h"
#include "traffic/CarCasts.h"
#include "traffic/RoadBlock.h"
#include "traffic/TrafficSettings.h"

namespace lotmerge::Movement {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

void MoveUntilRoadBlockSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void MoveUntilRoadBlockSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<ecs::SimulationStartCommandBufferSystem>();
    _query = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<MoveUntilRoadBlock, Position, Rotation, DetectionSettings>());
}

void MoveUntilRoadBlockSystem::OnUpdate() {
    const RuntimeSettings::GameSettings& settings = Cars::TrafficSettings::Game();
    const float testDistance = settings.RoadBlockTestDistance();
    const auto mask = static_cast<physics::LayerMask>(settings.RoadBlockMask());
    // The component changes are recorded rather than made on the spot, since they would alter the
    // very set of entities being iterated.
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    // No transform moves while the casts run: one pose sync for all of them.
    physics::QueryBatch batch;
    _query.ForEach([&](ecs::Entity car, const Position& position, const Rotation& rotation,
                       const DetectionSettings& detection) {
        const glm::vec3 forward = CarCasts::Forward(rotation);
        const std::size_t count =
            physics::Physics::SphereCast(CarCasts::Origin(position, forward, detection),
                                         detection.Radius, forward, testDistance, _hits, mask);
        // The hit buffer is shared by all cars, so only the first count entries belong to this
        // cast. Hits that are not road blocks are skipped, not treated as the end of the search.
        for (std::size_t i = 0; i < count; ++i) {
            if (!EntitiesExt::ComponentLookup::GetPhysRef<RoadBlock>(_hits[i])) continue;
            ecb.RemoveComponent<MoveUntilRoadBlock>(car);
            ecb.AddComponent<Timing::InsertWaitDelay_Tag>(car);
            // Leaves the lambda for this car only. Going on could record the same change again for
            // a second road block hit.
            return;
        }
    });
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::MoveUntilRoadBlockSystem);
