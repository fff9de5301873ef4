#pragma once
// Turns every billboard entity to face the way the camera looks: the look rotation along the
// camera's forward with world up. Runs while a camera entity exists.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Cameras {

class BillboardSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _cameraQuery;
    ecs::EntityQuery _billboardQuery;
};

}  // namespace lotmerge::Cameras
