#pragma once
// Refreshes the building spots from the profile.

#include "platform/ecs/System.h"

namespace lotmerge::BuildingSpots {

class UpdateBuildingSpotSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::BuildingSpots
