#pragma once
// Requests and follows navigation paths to path destinations.

#include "platform/ecs/System.h"

namespace lotmerge::AI {

class EntityPathfindingSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::AI
