#pragma once
// Removes the skip-one-frame tags after the tick.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class ResetSyncStateSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
