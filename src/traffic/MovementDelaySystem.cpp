/*
 * Turns the DetectObstacles flag into a time before which MovementSystem will not move the car.
 */
#include "traffic/MovementDelaySystem.h"

#include "content/settings/GameSettings.h"
#include "content/settings/Settings.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::Movement {
class ObstacleDetectionSystem;
}

namespace lotmerge::Movement {

void MovementDelaySystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    // The flag has to be this tick's result; read earlier, the delay would react one tick late.
    d.UpdateAfter<Movement::ObstacleDetectionSystem>();
}

float MovementDelaySystem::CarMovementDelay() {
    if (const auto* settings = RuntimeSettings::Settings::GameSettings())
        return settings->CarMovementDelay();
    static const RuntimeSettings::GameSettings defaults;
    return defaults.CarMovementDelay();
}

void MovementDelaySystem::OnCreate() {
    _query = GetEntityQuery(ecs::QueryDesc().ReadOnly<DetectObstacles>().All<MovementDelay>());
}

void MovementDelaySystem::OnUpdate() {
    const double nextActionTime = Time().ElapsedTime + static_cast<double>(CarMovementDelay());
    _query.ForEach([&](MovementDelay& delay, const DetectObstacles& obstacles) {
        // Each blocked tick pushes the time further out: with a delay of 0.5, a car blocked at
        // 10.0 waits until 10.5. Once the flag clears, the last value is left to run out.
        if (obstacles.Value) delay.NextActionTime = nextActionTime;
    });
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::MovementDelaySystem);
