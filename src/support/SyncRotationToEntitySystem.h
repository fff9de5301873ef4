#pragma once
// Copies scene-object rotations into entities.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class SyncRotationToEntitySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
