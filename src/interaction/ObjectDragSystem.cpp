#include "interaction/ObjectDragSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Merging {

void ObjectDragSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    d.AlwaysUpdate();
}

}  // namespace lotmerge::Merging

LOTMERGE_REGISTER_SYSTEM(lotmerge::Merging::ObjectDragSystem);
