/*
 * Puts the copying of entity positions onto scene objects in the after-simulation group, once the
 * simulation has run.
 */
#include "support/SyncPositionToTransformSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncPositionToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncPositionToTransformSystem);
