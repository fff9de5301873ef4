#pragma once
// Counts the cars standing in each car line.

#include "platform/ecs/System.h"

namespace lotmerge::Cars {

class IdleCarsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::Cars
