#pragma once
// Picks up, carries and drops parked cars and buildings.

#include "platform/ecs/System.h"

namespace lotmerge::Merging {

class ObjectDragSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Merging
