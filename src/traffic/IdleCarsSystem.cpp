#include "traffic/IdleCarsSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Cars {

void IdleCarsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::Cars

LOTMERGE_REGISTER_SYSTEM(lotmerge::Cars::IdleCarsSystem);
