/*
 * Derives a level's exclusion set on first use and packs its daily car counts for announcement.
 */
#include "content/records/LevelData.h"

#include <utility>

namespace lotmerge::Levels {

LevelData::LevelData(std::string id) : IdentifiedRecord(std::move(id)) {}

void LevelData::Init() const {
    if (_isInitialized) return;
    for (const Cars::CarData* car : _excludeCarsFromSpawning) {
        // Unset entries are skipped and duplicates collapse in the set. Once the flag is set,
        // later changes to the list are not picked up.
        if (car != nullptr) _excludedCarsFromSpawning.insert(car);
    }
    _isInitialized = true;
}

const std::unordered_set<const Cars::CarData*>& LevelData::ExcludedCarsFromSpawning() const {
    Init();
    return _excludedCarsFromSpawning;
}

GM::LevelChangedData LevelData::AsLevelChangeData() const {
    return GM::LevelChangedData{ResourceId(), _maxCarsToSpawnPerDay, _carsToParkPerDayToWin};
}

}  // namespace lotmerge::Levels
