#pragma once
// Turns billboards towards the camera.

#include "platform/ecs/System.h"

namespace lotmerge::Cameras {

class BillboardSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Cameras
