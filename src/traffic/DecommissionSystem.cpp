#include "traffic/DecommissionSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Spawning {

void DecommissionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Spawning

LOTMERGE_REGISTER_SYSTEM(lotmerge::Spawning::DecommissionSystem);
