#pragma once
// Decides day completion, level completion and failure.

#include "platform/ecs/System.h"

namespace lotmerge::GM::Conditions {

class LevelConditionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::GM::Conditions
