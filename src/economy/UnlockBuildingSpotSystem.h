#pragma once
// Unlocks a random building spot after a day or level.

#include "platform/ecs/System.h"

namespace lotmerge::BuildingSpots {

class UnlockBuildingSpotSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::BuildingSpots
