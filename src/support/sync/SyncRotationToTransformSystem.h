#pragma once
// Copies entity rotations onto scene objects.

#include "support/sync/SyncSystemBase.h"

namespace lotmerge::HybridTransformations {

class SyncRotationToTransformSystem final : public SyncSystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace lotmerge::HybridTransformations
