#pragma once
// What stands on one building spot, as kept in the save file under the spot's custom id.

#include <cstdint>

#include "frame/FixedText128.h"

namespace lotmerge::Buildings {

struct BuildingSaveData {
    std::int32_t SpotId = 0;            // the spot's custom id; -1 in the invalid record
    Text::FixedText128 BuildingDataId;  // the building's BuildingData id; empty for none
    bool IsPurchased = false;           // a building stands on the spot
    bool CanBePurchased = false;        // locked, but for sale
    std::int32_t UpgradeLevel = 0;
    bool PlaySpawnAnim = false;  // play the appear animation at the next set-up

    static BuildingSaveData Invalid() {
        BuildingSaveData d;
        d.SpotId = -1;
        return d;
    }

    // The upgrade level and the animation flag take no part in equality.
    friend bool operator==(const BuildingSaveData& a, const BuildingSaveData& b) {
        return a.SpotId == b.SpotId && a.BuildingDataId == b.BuildingDataId &&
               a.IsPurchased == b.IsPurchased && a.CanBePurchased == b.CanBePurchased;
    }
};

}  // namespace lotmerge::Buildings
