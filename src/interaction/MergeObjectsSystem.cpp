#include "interaction/MergeObjectsSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Merging {

void MergeObjectsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::Merging

LOTMERGE_REGISTER_SYSTEM(lotmerge::Merging::MergeObjectsSystem);
