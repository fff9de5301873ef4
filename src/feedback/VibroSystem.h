#pragma once
// Vibrates on merges.

#include "platform/ecs/System.h"

namespace lotmerge::FX {

class VibroSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::FX
