#pragma once
// Moves entities forward or towards their move-to point.

#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class MovementSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Movement
