#include "flow/TutorialCarDragSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Tutorials {

void TutorialCarDragSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Tutorials

LOTMERGE_REGISTER_SYSTEM(lotmerge::Tutorials::TutorialCarDragSystem);
