#pragma once
// Copies scene-object positions into entities.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class SyncPositionToEntitySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::HybridTransformations
