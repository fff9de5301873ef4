/*
 * Turns wait requests into running timers, with the end time stored as an absolute world time, so
 * nothing has to count down.
 */
#include "traffic/WaitTimerSystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::Timing {

void WaitTimerSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void WaitTimerSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<ecs::SimulationStartCommandBufferSystem>();
    // Matches more than the start query: a request is used up even if the car has no CarWaitDelay
    // or is already waiting.
    _requestQuery = GetEntityQuery(ecs::QueryDesc().All<InsertWaitDelay_Tag>());
    _startQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<CarWaitDelay, InsertWaitDelay_Tag>().None<TimeDelay>());
}

void WaitTimerSystem::OnUpdate() {
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    ecb.RemoveComponentForQuery<InsertWaitDelay_Tag>(_requestQuery);
    const double now = Time().ElapsedTime;
    _startQuery.ForEach([&](ecs::Entity e, const CarWaitDelay& wait) {
        // At world time 10.0 a wait of 2.5 gives a timer that ends at 12.5.
        ecb.AddComponent(e, TimeDelay{now + static_cast<double>(wait.Value)});
    });
}

}  // namespace lotmerge::Timing

LOTMERGE_REGISTER_SYSTEM(lotmerge::Timing::WaitTimerSystem);
