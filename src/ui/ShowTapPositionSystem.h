#pragma once
// Shows a marker where the finger is.

#include "platform/ecs/System.h"

namespace lotmerge::UI::Widgets {

class ShowTapPositionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
};

}  // namespace lotmerge::UI::Widgets
