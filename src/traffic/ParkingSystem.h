#pragma once
// Sends the first waiting car to a random free parking spot.

#include "platform/ecs/System.h"

namespace lotmerge::Parking {

class ParkingSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Parking
