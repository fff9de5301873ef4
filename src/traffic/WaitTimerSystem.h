#pragma once
// Starts the wait of a car that stopped at the road block.

#include "platform/ecs/System.h"

namespace lotmerge::Timing {

class WaitTimerSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Timing
