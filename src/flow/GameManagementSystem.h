#pragma once
// Keeps the game-running singleton: created when a day starts, removed when the day or the
// level ends; and the one-tick day-changed marker when a new day begins. Works on hub
// notifications, at once (not through a command buffer), and does nothing per tick.

#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::GM {

class GameManagementSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void StopRunning();

    std::vector<rx::DisposablePtr> _subs;
    ecs::Archetype _gameRunningArch;
    ecs::Archetype _dayChangedArch;
    ecs::EntityQuery _gameRunningQuery;
};

}  // namespace lotmerge::GM
