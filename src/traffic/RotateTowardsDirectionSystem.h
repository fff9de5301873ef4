#pragma once
// Turns entities towards their direction of travel.

#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class RotateTowardsDirectionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Movement
