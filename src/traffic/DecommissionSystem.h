#pragma once
// Retires entities and returns their objects to the pools.

#include "platform/ecs/System.h"

namespace lotmerge::Spawning {

class DecommissionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Spawning
