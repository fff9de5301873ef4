#pragma once
// Copies scene-object rotations into entities.

#include "support/sync/SyncSystemBase.h"

namespace lotmerge::HybridTransformations {

class SyncRotationToEntitySystem final : public SyncSystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace lotmerge::HybridTransformations
