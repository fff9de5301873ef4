#pragma once
// Buys a building on a tapped spot that is for sale.

#include "platform/ecs/System.h"

namespace lotmerge::BuildingSpots {

class TryPurchaseBuildingSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::BuildingSpots
