/*
 * Puts the copying of scene-object rotations in the before-simulation group, so that entities hold
 * them when the simulation starts.
 */
#include "support/SyncRotationToEntitySystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncRotationToEntitySystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncRotationToEntitySystem);
