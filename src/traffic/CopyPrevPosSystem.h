#pragma once
// Keeps the position of the latest movement step.

#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class CopyPrevPosSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Movement
