/*
 * Puts the managed update loop in the after-simulation group and asks for it to be updated always.
 */
#include "support/UpdateSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::UpdateSys {

void UpdateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.AlwaysUpdate();
}

}  // namespace lotmerge::UpdateSys

LOTMERGE_REGISTER_SYSTEM(lotmerge::UpdateSys::UpdateSystem);
