#pragma once
// Holds a car back for a moment after an obstacle: while DetectObstacles is set, pushes the
// car's MovementDelay to now + GameSettings::CarMovementDelay seconds, so it stands still from
// this tick's movement on and resumes at most that long after the way is clear.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class MovementDelaySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // The settings' delay, or the settings' default while none are published. Seconds.
    static float CarMovementDelay();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _query;
};

}  // namespace lotmerge::Movement
