#pragma once
// Copies entity up vectors onto scene objects.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class SyncUpToTransformSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
