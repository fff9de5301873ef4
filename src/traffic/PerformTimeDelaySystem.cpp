/*
 * Each update records two steps into one buffer: the completion tags present now come off, then
 * due delays are swapped for the tag. The queries divide entities by that tag, so none is handled
 * by both steps in one update.
 */
#include "traffic/PerformTimeDelaySystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::Timing {
class WaitTimerSystem;
}

namespace lotmerge::Timing {

void PerformTimeDelaySystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    d.UpdateAfter<Timing::WaitTimerSystem>();
}

void PerformTimeDelaySystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _completedQuery = GetEntityQuery(ecs::QueryDesc().All<TimeDelayComplete_Tag>());
    _runningQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<TimeDelay>().None<TimeDelayComplete_Tag>());
}

void PerformTimeDelaySystem::OnUpdate() {
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    ecb.RemoveComponentForQuery<TimeDelayComplete_Tag>(_completedQuery);
    const double now = Time().ElapsedTime;
    _runningQuery.ForEach([&](ecs::Entity e, const TimeDelay& delay) {
        // A delay is due from the exact moment on: with NextActionTime 12.5 it stays at 12.4 and
        // completes at 12.5.
        if (now < delay.NextActionTime) return;
        ecb.RemoveComponent<TimeDelay>(e);
        ecb.AddComponent<TimeDelayComplete_Tag>(e);
    });
}

}  // namespace lotmerge::Timing

LOTMERGE_REGISTER_SYSTEM(lotmerge::Timing::PerformTimeDelaySystem);
