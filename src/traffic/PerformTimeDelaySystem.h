#pragma once
// Marks pending delays that have run out.

#include "platform/ecs/System.h"

namespace lotmerge::Timing {

class PerformTimeDelaySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Timing
