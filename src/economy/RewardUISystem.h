#pragma once
// Starts the coin flight of each reward hit.

#include "platform/ecs/System.h"

namespace lotmerge::Rewards {

class RewardUISystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Rewards
