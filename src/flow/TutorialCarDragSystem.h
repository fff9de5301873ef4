#pragma once
// The drag tutorial.

#include "platform/ecs/System.h"

namespace lotmerge::Tutorials {

class TutorialCarDragSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Tutorials
