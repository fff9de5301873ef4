#pragma once
// The merge tutorial.

#include "platform/ecs/System.h"

namespace lotmerge::Tutorials {

class TutorialMergeSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Tutorials
