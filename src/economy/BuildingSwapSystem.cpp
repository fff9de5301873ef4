#include "economy/BuildingSwapSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Buildings {

void BuildingSwapSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_SYSTEM(lotmerge::Buildings::BuildingSwapSystem);
