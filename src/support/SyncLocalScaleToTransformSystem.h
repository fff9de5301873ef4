#pragma once
// Copies entity local scales onto scene objects.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class SyncLocalScaleToTransformSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
