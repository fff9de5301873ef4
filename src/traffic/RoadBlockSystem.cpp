#include "traffic/RoadBlockSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::UpdateSys {
class UpdateSystem;
}

namespace lotmerge::Parking {

void RoadBlockSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<UpdateSys::UpdateSystem>();
}

}  // namespace lotmerge::Parking

LOTMERGE_REGISTER_SYSTEM(lotmerge::Parking::RoadBlockSystem);
