#pragma once
// Gives waiting cars their destination and tags arrivals.

#include "platform/ecs/System.h"

namespace lotmerge::AI {

class UpdateDestinationSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::AI
