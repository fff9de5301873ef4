#include "traffic/FillParkingSpotsSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Parking {

void FillParkingSpotsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::Parking

LOTMERGE_REGISTER_SYSTEM(lotmerge::Parking::FillParkingSpotsSystem);
