#pragma once
// Sends cars to their return points when the day stops.

#include "platform/ecs/System.h"

namespace lotmerge::Cars {

class CarReturnSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Cars
