#include "flow/LevelConditionSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::GM::Conditions {

void LevelConditionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.AlwaysUpdate();
}

}  // namespace lotmerge::GM::Conditions

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::Conditions::LevelConditionSystem);
