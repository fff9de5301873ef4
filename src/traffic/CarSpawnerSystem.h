#pragma once
// Spawns cars of rolled tiers onto their lines.

#include "platform/ecs/System.h"

namespace lotmerge::Spawning {

class CarSpawnerSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Spawning
