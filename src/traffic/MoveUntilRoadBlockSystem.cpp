#include "traffic/MoveUntilRoadBlockSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Movement {

void MoveUntilRoadBlockSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::MoveUntilRoadBlockSystem);
