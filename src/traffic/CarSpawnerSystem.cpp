#include "traffic/CarSpawnerSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Spawning {

void CarSpawnerSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Spawning

LOTMERGE_REGISTER_SYSTEM(lotmerge::Spawning::CarSpawnerSystem);
