#pragma once
// Sends visitors to the entrance of the building they walk to.

#include "platform/ecs/System.h"

namespace lotmerge::Visitors {

class BuildingSpotDestinationSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Visitors
