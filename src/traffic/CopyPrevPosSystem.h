#pragma once
// Keeps the position of the latest movement step: copies Position into PrevPos after the
// movement systems of the tick.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class CopyPrevPosSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _query;
};

}  // namespace lotmerge::Movement
