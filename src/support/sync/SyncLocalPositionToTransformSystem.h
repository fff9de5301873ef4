#pragma once
// Copies entity local positions onto scene objects.

#include "support/sync/SyncSystemBase.h"

namespace lotmerge::HybridTransformations {

class SyncLocalPositionToTransformSystem final : public SyncSystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace lotmerge::HybridTransformations
