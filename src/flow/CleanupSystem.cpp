#include "flow/CleanupSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::GM {

void CleanupSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

}  // namespace lotmerge::GM

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::CleanupSystem);
