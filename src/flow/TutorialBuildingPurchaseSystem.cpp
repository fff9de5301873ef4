#include "flow/TutorialBuildingPurchaseSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Tutorials {
class TutorialCarDragSystem;
}

namespace lotmerge::Tutorials {

void TutorialBuildingPurchaseSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<Tutorials::TutorialCarDragSystem>();
}

}  // namespace lotmerge::Tutorials

LOTMERGE_REGISTER_SYSTEM(lotmerge::Tutorials::TutorialBuildingPurchaseSystem);
