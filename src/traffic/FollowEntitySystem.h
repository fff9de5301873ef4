#pragma once
// Keeps entities at a followed entity's position plus an offset. TargetPos is refreshed from the
// followed entity while it exists and has a Position; once it is gone the follower stays put.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class FollowEntitySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _targetQuery;
    ecs::EntityQuery _placeQuery;
};

}  // namespace lotmerge::Movement
