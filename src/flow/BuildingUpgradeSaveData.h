#pragma once
// One entry of the best upgrade level ever reached per building kind, as saved.

#include <cstdint>

#include "frame/FixedText128.h"

namespace lotmerge::Buildings {

struct BuildingUpgradeSaveData {
    Text::FixedText128 Id;  // the kind's BuildingData id
    std::int32_t MaxLevel = 0;

    friend bool operator==(const BuildingUpgradeSaveData&,
                           const BuildingUpgradeSaveData&) = default;
};

}  // namespace lotmerge::Buildings
