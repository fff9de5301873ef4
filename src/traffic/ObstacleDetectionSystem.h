#pragma once
// Detects a car close ahead in the line.

#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class ObstacleDetectionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Movement
