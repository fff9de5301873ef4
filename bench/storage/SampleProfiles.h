#pragma once
// The profiles the storage benchmarks save and load: a typical one (a few streets of buildings
// and a day's parked cars) and a large one (300 building spots, 300 upgrade entries, 300 cars).

#include <string>

#include "flow/PlayerData.h"

namespace lotmerge::benchstorage {

inline Profile::PlayerData MakeProfile(int spots, int upgrades, int cars) {
    Profile::PlayerData d;
    d.Version = 1;
    d.CurrentLevel = 3;
    d.ProgressLevel = 42;
    d.SoftCurrency = 987654321;
    d.RateUsData = {false, true, false, 2, 11, 1700000000};
    d.TotalSessionsPlayed = 57;
    d.TotalBuildingsPurchased = spots / 2;
    d.TutorialData = {true, true, true};
    d.Buildings.emplace();
    for (int i = 0; i < spots; ++i)
        d.Buildings->push_back({i, Text::FixedText128("building_tier_" + std::to_string(i % 12)),
                                i % 3 != 0, i % 3 == 0, i % 9, false});
    d.BuildingUpgrades.emplace();
    for (int i = 0; i < upgrades; ++i)
        d.BuildingUpgrades->push_back(
            {Text::FixedText128("building_kind_" + std::to_string(i)), i % 9});
    d.CarParkingDayData.emplace();
    for (int i = 0; i < cars; ++i)
        d.CarParkingDayData->push_back(
            {1000 + i, Text::FixedText128("car_tier_" + std::to_string(i % 20))});
    return d;
}

inline Profile::PlayerData TypicalProfile() {
    return MakeProfile(16, 8, 12);
}

inline Profile::PlayerData LargeProfile() {
    return MakeProfile(300, 300, 300);
}

}  // namespace lotmerge::benchstorage
