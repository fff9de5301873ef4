#include "traffic/FollowEntitySystem.h"

#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Movement {

void FollowEntitySystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::FollowEntitySystem);
