#pragma once
// Stops cars in their line at the road block.

#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class MoveUntilRoadBlockSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Movement
