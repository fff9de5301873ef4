#pragma once
// Builds the level's car spawn pool when a level has been generated and hands it, with the
// level's building table, to the systems that spawn cars and sell buildings. The pool holds
// each car kind once, weighted by its own spawn weight: the kinds of the level's initial tier
// and of its tier range, less the excluded ones; kinds that merges produce join it later (only
// inside the tier range when the level says so).

#include <cstdint>
#include <unordered_set>

#include "content/tiering/ProbabilityTable.h"
#include "platform/scene/Component.h"

namespace lotmerge::ecs {
class World;
}
namespace lotmerge::Cars {
class CarData;
}
namespace lotmerge::Tiering {
class TieredEntityTable;
class EntityTier;
}  // namespace lotmerge::Tiering
namespace lotmerge::BuildingSpots {
class TryPurchaseBuildingSystem;
}
namespace lotmerge::Spawning {
class CarSpawnerSystem;
}

namespace lotmerge::Levels {

class LevelData;

class SpawningAuthoring : public scene::Component {
public:
    using SpawnPool = Tiering::ProbabilityTable<const Cars::CarData*>;

    // The LevelGenerationCompleted reaction: rebuilds the pool from the game's car table and
    // hands the pool and the building table over.
    void BuildSpawnTables(const LevelData& level);
    // The same with an explicit car table (tests, tools).
    void BuildSpawnTables(const LevelData& level, const Tiering::TieredEntityTable* carTable);
    // The MergedCar reaction: adds the produced kind when the level allows it.
    void OfferMergedCar(const Cars::CarData* car);

    const SpawnPool& CarSpawnPool() const { return _carSpawnPool; }
    const std::unordered_set<const Cars::CarData*>& UniqueCarsInPool() const {
        return _uniqueCarsInPool;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool InTierRange(const Cars::CarData& car) const;
    void InsertTier(const Tiering::TieredEntityTable& table, std::int32_t tier);
    void Add(const Cars::CarData& car);

    std::int32_t _minSpawningTier = 0;
    std::int32_t _maxSpawningTier = 0;
    bool _tiersAffectMergedCars = true;
    std::unordered_set<const Cars::CarData*> _excludedCarsFromSpawning;
    ecs::World* _world = nullptr;
    Spawning::CarSpawnerSystem* _carSpawnerSystem = nullptr;
    BuildingSpots::TryPurchaseBuildingSystem* _buildingSpawnSystem = nullptr;
    SpawnPool _carSpawnPool;
    std::unordered_set<const Cars::CarData*> _uniqueCarsInPool;
};

}  // namespace lotmerge::Levels
