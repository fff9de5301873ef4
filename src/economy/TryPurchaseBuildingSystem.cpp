#include "economy/TryPurchaseBuildingSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::BuildingSpots {
class UpdateBuildingSpotSystem;
}

namespace lotmerge::BuildingSpots {

void TryPurchaseBuildingSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<BuildingSpots::UpdateBuildingSpotSystem>();
}

}  // namespace lotmerge::BuildingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::BuildingSpots::TryPurchaseBuildingSystem);
