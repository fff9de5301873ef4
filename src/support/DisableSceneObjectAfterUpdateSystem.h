#pragma once
// Deactivates scene objects whose deactivation was deferred to the end of the tick.

#include "platform/ecs/System.h"

namespace lotmerge::UpdateSys {

class DisableSceneObjectAfterUpdateSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::UpdateSys
