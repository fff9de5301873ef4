#pragma once
// Copies entity positions onto scene objects.

#include "support/sync/SyncSystemBase.h"

namespace lotmerge::HybridTransformations {

class SyncPositionToTransformSystem final : public SyncSystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace lotmerge::HybridTransformations
