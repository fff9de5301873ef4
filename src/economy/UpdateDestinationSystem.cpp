#include "economy/UpdateDestinationSystem.h"

#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::AI {

void UpdateDestinationSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

}  // namespace lotmerge::AI

LOTMERGE_REGISTER_SYSTEM(lotmerge::AI::UpdateDestinationSystem);
