#pragma once
// One level: its map, spawn timing and tier range, daily quotas and rewards, the buildings a
// purchase rolls from, and the car kinds never spawned. Read-only at run time except for the
// exclusion set, which is built once on first use (main thread).

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "content/IdentifiedRecord.h"
#include "frame/components/Singletons.h"

namespace lotmerge::Content {
class RecordReader;
}
namespace lotmerge::Cars {
class CarData;
}
namespace lotmerge::Tiering {
class EntityTier;
}

namespace lotmerge::Levels {

class MapData;

class LevelData : public Content::IdentifiedRecord {
public:
    explicit LevelData(std::string id);

    const MapData* Map() const { return _map; }
    // Minimum and maximum seconds between two cars of one spawner.
    glm::vec2 CarGenerationDelay() const { return _carGenerationDelay; }  // seconds, min max
    float CarWaitDelay() const { return _carWaitDelay; }                  // seconds
    std::int32_t CompletionReward() const { return _completionReward; }   // coins
    const Tiering::EntityTier* BuildingTable() const { return _buildingTable; }
    std::int32_t InitialSpawnTier() const { return _initialSpawnTier; }
    std::int32_t InitialCarsOnParking() const { return _initialCarsOnParking; }
    std::int32_t MinCarSpawnTier() const { return _minCarSpawnTier; }
    std::int32_t MaxCarSpawnTier() const { return _maxCarSpawnTier; }
    bool TiersAffectMergedCars() const { return _tiersAffectMergedCars; }
    std::int32_t MaxCarsPerLine() const { return _maxCarsPerLine; }
    bool HasTutorial() const { return _hasTutorial; }
    std::int32_t CarsToParkPerDayToWin() const { return _carsToParkPerDayToWin; }
    std::int32_t MaxCarsToSpawnPerDay() const { return _maxCarsToSpawnPerDay; }
    const std::vector<const Cars::CarData*>& ExcludeCarsFromSpawning() const {
        return _excludeCarsFromSpawning;
    }

    // The announcement of this level as just loaded: its resource id and per-day car counts.
    GM::LevelChangedData AsLevelChangeData() const;

    // Builds the exclusion set from the authored list if that has not happened yet.
    void Init() const;
    // The exclusion set (built on first use). For membership tests: its order is not stable.
    const std::unordered_set<const Cars::CarData*>& ExcludedCarsFromSpawning() const;

private:
    friend class Content::RecordReader;

    const MapData* _map = nullptr;
    glm::vec2 _carGenerationDelay{10.0f, 10.0f};  // [Units: s] [Limit: >=0, x <= y] min, max
    float _carWaitDelay = 10.0f;                  // [Units: s] [Limit: >=0]
    std::int32_t _completionReward = 50;          // [Units: coins] [Limit: >=0]
    const Tiering::EntityTier* _buildingTable = nullptr;
    std::int32_t _initialSpawnTier = 1;      // [Limit: 0..999]
    std::int32_t _initialCarsOnParking = 8;  // [Units: cars] [Limit: >=0]
    std::int32_t _minCarSpawnTier = 1;       // [Limit: 0..999]
    std::int32_t _maxCarSpawnTier = 4;       // [Limit: 0..999, >= _minCarSpawnTier]
    bool _tiersAffectMergedCars = true;
    std::int32_t _maxCarsPerLine = 3;  // [Units: cars] [Limit: >=1]
    bool _hasTutorial = false;
    std::int32_t _carsToParkPerDayToWin = 16;  // [Units: cars] [Limit: >=1]
    std::int32_t _maxCarsToSpawnPerDay = 22;   // [Units: cars] [Limit: >=1]
    std::vector<const Cars::CarData*> _excludeCarsFromSpawning;
    mutable bool _isInitialized = false;
    mutable std::unordered_set<const Cars::CarData*> _excludedCarsFromSpawning;
};

}  // namespace lotmerge::Levels
