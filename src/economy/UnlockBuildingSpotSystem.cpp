#include "economy/UnlockBuildingSpotSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::BuildingSpots {

void UnlockBuildingSpotSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::BuildingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::BuildingSpots::UnlockBuildingSpotSystem);
