#include "economy/UpdateBuildingSpotSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::BuildingSpots {

void UpdateBuildingSpotSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::BuildingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::BuildingSpots::UpdateBuildingSpotSystem);
