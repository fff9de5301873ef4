#include "traffic/ParkingSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Parking {

void ParkingSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Parking

LOTMERGE_REGISTER_SYSTEM(lotmerge::Parking::ParkingSystem);
