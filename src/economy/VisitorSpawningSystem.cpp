#include "economy/VisitorSpawningSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Visitors {

void VisitorSpawningSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Visitors

LOTMERGE_REGISTER_SYSTEM(lotmerge::Visitors::VisitorSpawningSystem);
