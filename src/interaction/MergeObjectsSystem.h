#pragma once
// Merges a held car or building into an equal one nearby.

#include "platform/ecs/System.h"

namespace lotmerge::Merging {

class MergeObjectsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Merging
