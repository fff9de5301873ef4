#include "economy/EntityPathfindingSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::AI {

void EntityPathfindingSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::AI

LOTMERGE_REGISTER_SYSTEM(lotmerge::AI::EntityPathfindingSystem);
