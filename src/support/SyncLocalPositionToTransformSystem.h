#pragma once
// Copies entity local positions onto scene objects.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class SyncLocalPositionToTransformSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
