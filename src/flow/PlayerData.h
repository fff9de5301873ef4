#pragma once
// The profile record written to the save file. A new record has every number 0, every flag
// false and no lists (an absent list is stored as a null reference).

#include <cstdint>
#include <optional>
#include <vector>

#include "flow/BuildingSaveData.h"
#include "flow/BuildingUpgradeSaveData.h"
#include "flow/CarParkingSaveData.h"
#include "flow/RateUsData.h"
#include "flow/TutorialSaveData.h"

namespace lotmerge::Profile {

class PlayerData {
public:
    std::int32_t Version = 0;
    std::int32_t CurrentLevel = 0;   // index into the level list; -1: the next load chooses
    std::int32_t ProgressLevel = 0;  // completed days and levels
    std::int64_t SoftCurrency = 0;
    std::int64_t UnallocatedCurrency = 0;
    bool VibroDisabled = false;
    bool SoundDisabled = false;
    Data::RateUs::RateUsData RateUsData;
    std::int32_t TotalSessionsPlayed = 0;
    std::int32_t TotalBuildingsPurchased = 0;
    Tutorial::TutorialSaveData TutorialData;
    std::optional<std::vector<Buildings::BuildingSaveData>> Buildings;
    std::optional<std::vector<Buildings::BuildingUpgradeSaveData>> BuildingUpgrades;
    std::optional<std::vector<Cars::CarParkingSaveData>> CarParkingDayData;
};

}  // namespace lotmerge::Profile
