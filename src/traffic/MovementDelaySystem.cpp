#include "traffic/MovementDelaySystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Movement {
class ObstacleDetectionSystem;
}

namespace lotmerge::Movement {

void MovementDelaySystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    d.UpdateAfter<Movement::ObstacleDetectionSystem>();
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::MovementDelaySystem);
