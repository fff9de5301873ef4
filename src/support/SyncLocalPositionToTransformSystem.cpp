/*
 * Puts the copying of local positions onto scene objects in the after-simulation group, so that it
 * follows the tick's simulation.
 */
#include "support/SyncLocalPositionToTransformSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncLocalPositionToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncLocalPositionToTransformSystem);
