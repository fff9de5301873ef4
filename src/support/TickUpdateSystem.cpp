/*
 * Orders the per-tick callbacks behind UpdateSystem within the after-simulation group, so managed
 * updates come first, and asks to be updated always.
 */
#include "support/TickUpdateSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::UpdateSys {
class UpdateSystem;
}

namespace lotmerge::UpdateSys {

void TickUpdateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<UpdateSys::UpdateSystem>();
    d.AlwaysUpdate();
}

}  // namespace lotmerge::UpdateSys

LOTMERGE_REGISTER_SYSTEM(lotmerge::UpdateSys::TickUpdateSystem);
