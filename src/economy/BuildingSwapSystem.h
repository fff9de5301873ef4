#pragma once
// Swaps a held building with another spot's contents.

#include "platform/ecs/System.h"

namespace lotmerge::Buildings {

class BuildingSwapSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Buildings
