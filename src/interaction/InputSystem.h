#pragma once
// Turns the pointer into the tap-down and tap-held singletons.

#include "platform/ecs/System.h"

namespace lotmerge::Input {

class InputSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Input
