#include "traffic/PerformTimeDelaySystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Timing {
class WaitTimerSystem;
}

namespace lotmerge::Timing {

void PerformTimeDelaySystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    d.UpdateAfter<Timing::WaitTimerSystem>();
}

}  // namespace lotmerge::Timing

LOTMERGE_REGISTER_SYSTEM(lotmerge::Timing::PerformTimeDelaySystem);
