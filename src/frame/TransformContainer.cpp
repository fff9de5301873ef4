#include "frame/TransformContainer.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void TransformContainer::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeginFrameGroup>();
}

void TransformContainer::OnCreate() {
    // Works outside the tick, on calls and hub notifications.
    SetEnabled(false);
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::TransformContainer);
