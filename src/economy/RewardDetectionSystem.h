#pragma once
// Detects payments of cars and visitors and raises reward hits.

#include "platform/ecs/System.h"

namespace lotmerge::Rewards {

class RewardDetectionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Rewards
