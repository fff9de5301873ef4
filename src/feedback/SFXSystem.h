#pragma once
// Plays the game's sounds.

#include "platform/ecs/System.h"

namespace lotmerge::FX {

class SFXSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::FX
