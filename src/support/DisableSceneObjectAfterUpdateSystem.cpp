/*
 * Puts the system in the after-simulation group and asks for the last place, so deactivation
 * follows the group's other work.
 */
#include "support/DisableSceneObjectAfterUpdateSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::UpdateSys {

void DisableSceneObjectAfterUpdateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>({.OrderLast = true});
}

}  // namespace lotmerge::UpdateSys

LOTMERGE_REGISTER_SYSTEM(lotmerge::UpdateSys::DisableSceneObjectAfterUpdateSystem);
