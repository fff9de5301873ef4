#pragma once
// Plays requested particle effects.

#include "platform/ecs/System.h"

namespace lotmerge::FX {

class FXSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::FX
