#pragma once
// Resets the day's state when a new day begins.

#include "platform/ecs/System.h"

namespace lotmerge::GM {

class ResetStateOnDayChangeSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::GM
