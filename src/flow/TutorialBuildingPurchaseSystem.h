#pragma once
// The purchase tutorial.

#include "platform/ecs/System.h"

namespace lotmerge::Tutorials {

class TutorialBuildingPurchaseSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Tutorials
