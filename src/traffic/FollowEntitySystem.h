#pragma once
// Keeps entities at a followed entity's position plus an offset.

#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class FollowEntitySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Movement
