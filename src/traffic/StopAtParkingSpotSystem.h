#pragma once
// Parks cars that reached their spot.

#include "platform/ecs/System.h"

namespace lotmerge::ParkingSpots {

class StopAtParkingSpotSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::ParkingSpots
