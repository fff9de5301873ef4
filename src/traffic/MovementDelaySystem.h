#pragma once
// Holds a car back for a moment after an obstacle.

#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class MovementDelaySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Movement
