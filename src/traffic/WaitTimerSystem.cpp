#include "traffic/WaitTimerSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Timing {

void WaitTimerSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::Timing

LOTMERGE_REGISTER_SYSTEM(lotmerge::Timing::WaitTimerSystem);
