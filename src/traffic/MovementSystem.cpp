#include "traffic/MovementSystem.h"

#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Movement {

void MovementSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::MovementSystem);
