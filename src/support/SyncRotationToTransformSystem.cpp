/*
 * Puts the copying of entity rotations onto scene objects in the after-simulation group, once the
 * simulation has run.
 */
#include "support/SyncRotationToTransformSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncRotationToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncRotationToTransformSystem);
