#include "flow/GameManagementSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::GM {

void GameManagementSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.AlwaysUpdate();
}

void GameManagementSystem::OnCreate() {
    // Works outside the tick, on calls and hub notifications.
    SetEnabled(false);
}

}  // namespace lotmerge::GM

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::GameManagementSystem);
