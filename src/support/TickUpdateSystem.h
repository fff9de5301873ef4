#pragma once
// Ticks the managed clients that want one call per simulation tick.

#include "platform/ecs/System.h"

namespace lotmerge::UpdateSys {

class TickUpdateSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::UpdateSys
