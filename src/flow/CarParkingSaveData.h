#pragma once
// One car that stood on a parking spot when the current day began, as saved.

#include <cstdint>

#include "frame/FixedText128.h"

namespace lotmerge::Cars {

struct CarParkingSaveData {
    std::int32_t ParkingSpotId = 0;  // the spot's custom id
    Text::FixedText128 CarDataId;    // the car's CarData id

    friend bool operator==(const CarParkingSaveData&, const CarParkingSaveData&) = default;
};

}  // namespace lotmerge::Cars
