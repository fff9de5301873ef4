#pragma once
// Copies entity rotations onto scene objects.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class SyncRotationToTransformSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
