#pragma once
// Places the saved and initial parked cars of a level; saves the day's cars.

#include "platform/ecs/System.h"

namespace lotmerge::Parking {

class FillParkingSpotsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Parking
