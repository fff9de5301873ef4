#include "flow/ResetStateOnDayChangeSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::GM {
class GameManagementSystem;
}

namespace lotmerge::GM {

void ResetStateOnDayChangeSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<GM::GameManagementSystem>();
}

}  // namespace lotmerge::GM

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::ResetStateOnDayChangeSystem);
