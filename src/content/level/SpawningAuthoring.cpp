/*
 * Keeps the weighted pool of cars that may spawn in step with the current level. Awake finds the
 * two systems and subscribes to the level and merge signals; a generated level then clears and
 * refills the pool, and a merge may add one more car. Add fills the pool together with the set
 * that is used to refuse duplicates. The spawner is given a pointer to the pool, so OnDestroy has
 * to withdraw it.
 */
#include "content/level/SpawningAuthoring.h"

#include "content/records/CarData.h"
#include "content/records/LevelData.h"
#include "content/settings/GameSettings.h"
#include "content/settings/Settings.h"
#include "content/tiering/EntityTier.h"
#include "content/tiering/TieredEntityTable.h"
#include "economy/TryPurchaseBuildingSystem.h"
#include "frame/Hub.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/CarSpawnerSystem.h"

namespace lotmerge::Levels {

using SignalsFramework::Hub;

void SpawningAuthoring::Awake() {
    if (ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld()) {
        _world = world;
        _carSpawnerSystem = &world->GetOrCreateSystem<Spawning::CarSpawnerSystem>();
        _buildingSpawnSystem =
            &world->GetOrCreateSystem<BuildingSpots::TryPurchaseBuildingSystem>();
    } else {
        log::Error("SpawningAuthoring:: No world: the spawn tables reach no system");
    }
    // The subscriptions are made even without a world; the pool is then built but handed to no
    // system.
    Disposables().Add(
        Hub::LevelGenerationCompleted.Subscribe([this](const SignalsFramework::LevelMetaData& m) {
            if (m.LevelData) BuildSpawnTables(*m.LevelData);
        }));
    Disposables().Add(
        Hub::MergedCar.Subscribe([this](const Cars::CarData* car) { OfferMergedCar(car); }));
}

// The pool is withdrawn only if the spawner still points at this one, so a pool set by another
// owner stays. The world is compared first, so the stored system pointer is not followed once that
// world has stopped being the default.
void SpawningAuthoring::OnDestroy() {
    // The spawner keeps a reference to our pool: take it back while the world still exists.
    if (_world && ecs::World::DefaultGameObjectInjectionWorld() == _world && _carSpawnerSystem &&
        _carSpawnerSystem->GetSpawnPool() == &_carSpawnPool)
        _carSpawnerSystem->SetSpawnPool(nullptr);
    _carSpawnerSystem = nullptr;
    _buildingSpawnSystem = nullptr;
    _world = nullptr;
}

void SpawningAuthoring::BuildSpawnTables(const LevelData& level) {
    const RuntimeSettings::GameSettings* settings = RuntimeSettings::Settings::GameSettings();
    BuildSpawnTables(level, settings ? settings->CarTable() : nullptr);
}

void SpawningAuthoring::BuildSpawnTables(const LevelData& level,
                                         const Tiering::TieredEntityTable* carTable) {
    // The tier range and exclusions must be in place before the refill, since InsertTier reads
    // them.
    _minSpawningTier = level.MinCarSpawnTier();
    _maxSpawningTier = level.MaxCarSpawnTier();
    _tiersAffectMergedCars = level.TiersAffectMergedCars();
    _excludedCarsFromSpawning = level.ExcludedCarsFromSpawning();

    _carSpawnPool.Clear();
    _uniqueCarsInPool.clear();
    if (carTable) {
        InsertTier(*carTable, level.InitialSpawnTier());
        // With a range of 2 to 4 and an initial tier of 3, the tiers go in as 3, 2, 4.
        for (std::int32_t tier = _minSpawningTier; tier <= _maxSpawningTier; ++tier)
            if (tier != level.InitialSpawnTier()) InsertTier(*carTable, tier);
    } else {
        log::Error("SpawningAuthoring:: No car table: level '{}' spawns no cars", level.StringId());
    }

    // This runs without a car table as well, handing over an empty pool.
    if (_carSpawnerSystem) _carSpawnerSystem->SetSpawnPool(&_carSpawnPool);
    if (_buildingSpawnSystem) _buildingSpawnSystem->SetSpawnTable(level.BuildingTable());
}

void SpawningAuthoring::InsertTier(const Tiering::TieredEntityTable& table, std::int32_t tier) {
    const Tiering::EntityTier* entry = nullptr;
    if (!table.TryFindTier(tier, entry) || !entry) {
        // The checker demands every spawned tier; a table that lacks one just spawns less.
        log::Warning("SpawningAuthoring:: Car table '{}' has no tier {}; it is skipped",
                     table.StringId(), tier);
        return;
    }
    for (const Tiering::WeightedRecord& weighted : entry->WeightedObjects()) {
        const auto* car = dynamic_cast<const Cars::CarData*>(weighted.Record);
        if (!car || _excludedCarsFromSpawning.contains(car) || _uniqueCarsInPool.contains(car))
            continue;
        // The car's own tier decides, not the entry that lists it: a tier 5 car listed under tier
        // 3 stays out of a 2 to 4 range.
        if (InTierRange(*car)) Add(*car);
    }
}

void SpawningAuthoring::OfferMergedCar(const Cars::CarData* car) {
    if (!car || _excludedCarsFromSpawning.contains(car) || _uniqueCarsInPool.contains(car)) return;
    // Exclusions hold for merged cars whatever the flag says; only the tier test depends on it.
    if (_tiersAffectMergedCars && !InTierRange(*car)) return;
    Add(*car);
}

bool SpawningAuthoring::InTierRange(const Cars::CarData& car) const {
    return car.Tier() >= _minSpawningTier && car.Tier() <= _maxSpawningTier;
}

// Makes no checks itself, so callers must refuse duplicates and excluded cars first. Both
// containers keep the car's address, so the record must outlive them.
void SpawningAuthoring::Add(const Cars::CarData& car) {
    _carSpawnPool.Add(car.SpawnWeight(), &car);
    _uniqueCarsInPool.insert(&car);
}

}  // namespace lotmerge::Levels

LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::SpawningAuthoring, "SpawningAuthoring");
