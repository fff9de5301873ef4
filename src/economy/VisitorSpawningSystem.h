#pragma once
// Lets one visitor out of each parked car.

#include "platform/ecs/System.h"

namespace lotmerge::Visitors {

class VisitorSpawningSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Visitors
