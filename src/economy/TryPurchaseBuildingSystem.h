#pragma once
// Buys a building on a tapped spot that is for sale. Runs while a tap-down entity exists and
// the game runs (or the lobby is shown): the tap's sphere cast (BuildingPurchaseCastRadius,
// up to InputDepth, against BuildingMask) is walked in hit order, and the first spot that is
// for sale, empty and affordable is bought: its price is taken from the coins, the kind and
// level are chosen, the record is stored, TotalBuildingsPurchased grows and BuildingSpawned is
// raised (the spots refresh and show the building). One tap buys at most one building. The
// price and whether a spot is still for sale are read from the profile, not from the spot's
// components, which follow a purchase a frame or two late: taps in consecutive frames buy once
// per spot and each pays the price the purchases before it made.
//
// The kind: with two or more free spots a kind never owned is rolled from the level's building
// table while there are such kinds; with fewer, when every owned kind is at its top level, a
// never-owned kind comes at its top level; otherwise the owned kind with the lowest best level
// (kinds the content no longer has are passed over). The level is that kind's best level.

#include <cstdint>
#include <vector>

#include "content/tiering/ProbabilityTable.h"
#include "frame/FixedText128.h"
#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"

namespace lotmerge::Tiering {
class EntityTier;
}
namespace lotmerge::Buildings {
class BuildingData;
}

namespace lotmerge::BuildingSpots {

class TryPurchaseBuildingSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // The level's weighted list of buildings a purchase rolls from; null until set.
    void SetSpawnTable(const Tiering::EntityTier* buildingTable) { _buildingTable = buildingTable; }
    const Tiering::EntityTier* SpawnTable() const { return _buildingTable; }

    // The game runs, or else the lobby screen is shown.
    bool CanInteract() const;

    // A chosen kind and its level override (-1: the kind's best level).
    struct BuildingChoice {
        const Buildings::BuildingData* Data = nullptr;
        std::int32_t OverrideLevel = -1;
    };
    BuildingChoice GenerateBuildingId();
    // Stores the bought building's record for the spot, counts the purchase and raises
    // BuildingSpawned.
    void PurchaseBuildingAt(std::int32_t spotId, const BuildingChoice& choice);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct BuildingLevel {
        Text::FixedText128 Id;
        std::int32_t UpgradeLevel = 0;
    };

    const Buildings::BuildingData* TryRollExcludingCurrentBuildings();
    static bool IsAllBuildingsMaxLevel();
    const Buildings::BuildingData* PickLowestUpgradeLevelBuilding();

    ecs::EntityQuery _occupiedBuildingSpotQuery;
    ecs::EntityQuery _buildingSpotQuery;
    ecs::EntityQuery _tapDownQuery;
    physics::HitBuffer _buffer{};
    const Tiering::EntityTier* _buildingTable = nullptr;
    Tiering::ProbabilityTable<const Buildings::BuildingData*> _tempProbabilityTable;
    ecs::EntityQuery _gameRunningQuery;
    ecs::EntityQuery _forceAllowDragQuery;
    std::vector<BuildingLevel> _tempBuffer;
};

}  // namespace lotmerge::BuildingSpots
