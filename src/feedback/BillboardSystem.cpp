#include "feedback/BillboardSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Cameras {

void BillboardSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Cameras

LOTMERGE_REGISTER_SYSTEM(lotmerge::Cameras::BillboardSystem);
