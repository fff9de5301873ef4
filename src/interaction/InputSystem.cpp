#include "interaction/InputSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Input {

void InputSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeginFrameGroup>();
    d.AlwaysUpdate();
}

}  // namespace lotmerge::Input

LOTMERGE_REGISTER_SYSTEM(lotmerge::Input::InputSystem);
