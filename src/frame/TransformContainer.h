#pragma once
// The table of scene-object transforms that entities copy from and to.

#include "platform/ecs/System.h"

namespace lotmerge::HybridTransformations {

class TransformContainer : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
};

}  // namespace lotmerge::HybridTransformations
