#include "flow/TutorialMergeSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Tutorials {
class TutorialBuildingPurchaseSystem;
}

namespace lotmerge::Tutorials {

void TutorialMergeSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<Tutorials::TutorialBuildingPurchaseSystem>();
}

}  // namespace lotmerge::Tutorials

LOTMERGE_REGISTER_SYSTEM(lotmerge::Tutorials::TutorialMergeSystem);
