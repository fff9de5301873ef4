#pragma once
// Destroys the short-lived level-changed and day-changed singletons.

#include "platform/ecs/System.h"

namespace lotmerge::GM {

class CleanupSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::GM
