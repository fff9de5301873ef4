#include "feedback/SFXSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::FX {

void SFXSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_SYSTEM(lotmerge::FX::SFXSystem);
