#include "traffic/RotateTowardsDirectionSystem.h"

#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Movement {

void RotateTowardsDirectionSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::RotateTowardsDirectionSystem);
