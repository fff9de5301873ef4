#include "feedback/VibroSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::FX {

void VibroSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_SYSTEM(lotmerge::FX::VibroSystem);
