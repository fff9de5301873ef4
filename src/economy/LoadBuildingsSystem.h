#pragma once
// Rebuilds the building spots when a level is loaded.

#include "platform/ecs/System.h"

namespace lotmerge::Buildings {

class LoadBuildingsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Buildings
