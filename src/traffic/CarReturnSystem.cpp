/*
 * Once no GameRunning entity is left, swaps the waiting state of each car in line for a drive to
 * the line's game-over point. The system itself still updates during play, but returns at once.
 * The swap is only recorded here; when the buffer plays back, the new path destination takes the
 * car out of the query, so it is not redirected again.
 */
#include "traffic/CarReturnSystem.h"

#include "frame/Components.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/ecs/World.h"

namespace lotmerge::Cars {

using Spawning::CarLineReference;

void CarReturnSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

void CarReturnSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<ecs::SimulationEndCommandBufferSystem>();
    _carsInLineQuery = GetEntityQuery(ecs::QueryDesc()
                                          .ReadOnly<CarLineReference, Movement::MoveSpeed>()
                                          .None<AI::PathDestination>()
                                          .None<Movement::MoveToParkingSpot>());
    // Read here only; it does not decide whether the system runs.
    _gameRunningQuery =
        EntityManager().CreateEntityQuery(ecs::QueryDesc().ReadOnly<GM::GameRunning>());
}

void CarReturnSystem::OnUpdate() {
    if (!_gameRunningQuery.IsEmpty()) return;
    ecs::EntityManager& em = EntityManager();
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    _carsInLineQuery.ForEach(
        [&](ecs::Entity car, const CarLineReference& line, const Movement::MoveSpeed&) {
            // The point belongs to the line's entity, not to the car. Without one the car keeps
            // all its components and is looked at again on the next update.
            const auto* returnPoint = em.TryGetComponent<GameOverReturnPoint>(line.Value);
            if (!returnPoint) return;
            // The wait and its follow-up target go together, so that an expiring wait cannot send
            // the car to the ordinary return point instead.
            ecb.RemoveComponent<Movement::MoveToOnDelayComplete>(car);
            ecb.RemoveComponent<Movement::MoveUntilRoadBlock>(car);
            ecb.RemoveComponent<Timing::CarWaitDelay>(car);
            ecb.RemoveComponent<Timing::TimeDelay>(car);
            ecb.AddComponent(car, returnPoint->AsMoveToPoint());
            ecb.AddComponent(car, returnPoint->ToPathDestination());
        });
}

}  // namespace lotmerge::Cars

LOTMERGE_REGISTER_SYSTEM(lotmerge::Cars::CarReturnSystem);
