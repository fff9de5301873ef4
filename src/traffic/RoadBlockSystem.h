#pragma once
// Swings road-block barriers open for passing cars.

#include "platform/ecs/System.h"

namespace lotmerge::Parking {

class RoadBlockSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Parking
