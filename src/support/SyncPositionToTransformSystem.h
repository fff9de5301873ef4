#pragma once
// Copies entity positions onto scene objects.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class SyncPositionToTransformSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
