#pragma once
// Buys a building on a tapped spot that is for sale.

#include "platform/ecs/System.h"

namespace lotmerge::Tiering {
class EntityTier;
}

namespace lotmerge::BuildingSpots {

class TryPurchaseBuildingSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // The level's weighted list of buildings a purchase rolls from; null until set.
    void SetSpawnTable(const Tiering::EntityTier* buildingTable) { _buildingTable = buildingTable; }
    const Tiering::EntityTier* SpawnTable() const { return _buildingTable; }

private:
    const Tiering::EntityTier* _buildingTable = nullptr;
};

}  // namespace lotmerge::BuildingSpots
