/*
 * Lowers each registered object's countdown by the frame delta and ticks it once the countdown
 * runs out. The countdown lives in the object, so starting or stopping it here does not reset the
 * time left.
 */
#include "support/update/TickUpdateSystem.h"

#include <exception>

#include "frame/SimulationGroups.h"
#include "platform/engine/Time.h"
#include "platform/random/Random.h"
#include "support/update/UpdateSystem.h"

namespace lotmerge::UpdateSys {

void TickUpdateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<UpdateSystem>();
    d.AlwaysUpdate();
}

void TickUpdateSystem::OnUpdate() {
    _tickables.Merge();
    const float dt = engine::Time::DeltaTime();
    _tickables.ForEachRegistered([&](ITickUpdatable* tickable) {
        try {
            float t = tickable->TimeBeforeTickUpdate() - dt;
            // With 0.01 s left and a 0.016 s frame the object ticks; at a rate of 0.5 its next
            // countdown is about 0.48 to 0.52. The callback receives the frame delta, not the time
            // since its last tick.
            if (t <= 0.0f) {
                tickable->OnSystemTickUpdate(dt);
                // The overshoot is not carried into the next interval.
                t = tickable->UpdateTickRate() +
                    random::Range(DistributionMinRange, DistributionMaxRange);
            }
            tickable->SetTimeBeforeTickUpdate(t);
        } catch (const std::exception& ex) {
            LogUnhandled("[Update]", ex.what());
            // Only buffers the removal; the next Merge carries it out.
            _tickables.Stop(tickable);
        }
    });
}

}  // namespace lotmerge::UpdateSys

LOTMERGE_REGISTER_SYSTEM(lotmerge::UpdateSys::TickUpdateSystem);
