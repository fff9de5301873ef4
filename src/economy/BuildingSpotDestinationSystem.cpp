#include "economy/BuildingSpotDestinationSystem.h"

#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Visitors {

void BuildingSpotDestinationSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

}  // namespace lotmerge::Visitors

LOTMERGE_REGISTER_SYSTEM(lotmerge::Visitors::BuildingSpotDestinationSystem);
