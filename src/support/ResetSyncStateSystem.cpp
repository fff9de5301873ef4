/*
 * Puts the system that removes the skip-one-frame tags in the after-simulation group, without
 * naming an order among its neighbours.
 */
#include "support/ResetSyncStateSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void ResetSyncStateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::ResetSyncStateSystem);
