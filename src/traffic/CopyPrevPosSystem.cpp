#include "traffic/CopyPrevPosSystem.h"

#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Movement {

void CopyPrevPosSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::CopyPrevPosSystem);
