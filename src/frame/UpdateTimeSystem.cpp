#include "frame/UpdateTimeSystem.h"

#include <cmath>

#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"

namespace lotmerge::Timing {

void UpdateTimeSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeginFrameGroup>();
}

float UpdateTimeSystem::StepLength() const {
    const float frame = engine::Time::DeltaTime();
    const float cap = GetWorld().MaximumDeltaTime();
    if (std::isnan(cap)) return frame;
    return frame < cap ? frame : cap;
}

void UpdateTimeSystem::OnStartRunning() {
    // Step back so that the update of this same frame leaves the elapsed time where it was.
    const ecs::TimeData t = GetWorld().Time();
    GetWorld().SetTime({t.ElapsedTime - StepLength(), t.DeltaTime});
}

void UpdateTimeSystem::OnUpdate() {
    const float d = StepLength();
    GetWorld().SetTime({GetWorld().Time().ElapsedTime + d, d});
}

}  // namespace lotmerge::Timing

LOTMERGE_REGISTER_SYSTEM(lotmerge::Timing::UpdateTimeSystem);
