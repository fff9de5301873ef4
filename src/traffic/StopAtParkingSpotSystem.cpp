#include "traffic/StopAtParkingSpotSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::ParkingSpots {

void StopAtParkingSpotSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::ParkingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::ParkingSpots::StopAtParkingSpotSystem);
