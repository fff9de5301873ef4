#pragma once
// The managed update loop: early, per-frame, late and fixed callbacks.

#include "platform/ecs/System.h"

namespace lotmerge::UpdateSys {

class UpdateSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::UpdateSys
