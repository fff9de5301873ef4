#include "traffic/CarReturnSystem.h"

#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Cars {

void CarReturnSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

}  // namespace lotmerge::Cars

LOTMERGE_REGISTER_SYSTEM(lotmerge::Cars::CarReturnSystem);
