#include "economy/LoadBuildingsSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Buildings {

void LoadBuildingsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_SYSTEM(lotmerge::Buildings::LoadBuildingsSystem);
