#pragma once
// Creates and removes the game-running singleton on the day's events.

#include "platform/ecs/System.h"

namespace lotmerge::GM {

class GameManagementSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
};

}  // namespace lotmerge::GM
