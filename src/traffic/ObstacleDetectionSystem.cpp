#include "traffic/ObstacleDetectionSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Movement {
class MoveUntilRoadBlockSystem;
}

namespace lotmerge::Movement {

void ObstacleDetectionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    d.UpdateAfter<Movement::MoveUntilRoadBlockSystem>();
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::ObstacleDetectionSystem);
