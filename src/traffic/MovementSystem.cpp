/*
 * Advances positions in two steps: first along the entity's own forward axis, then towards its
 * MoveToPoint. Both skip an entity until the elapsed time reaches its NextActionTime, which
 * MovementDelaySystem pushes out while the way is blocked. An entity that matches both queries is
 * moved by both steps, the second starting from the result of the first.
 */
#include "traffic/MovementSystem.h"

#include <cmath>

#include "frame/Components.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/ecs/World.h"

namespace lotmerge::Movement {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

void MovementSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

void MovementSystem::OnCreate() {
    _forwardQuery = GetEntityQuery(ecs::QueryDesc()
                                       .ReadOnly<Rotation, MoveSpeed, MovementDelay>()
                                       .ReadOnly<MoveUntilRoadBlock>()
                                       .All<Position>());
    _pointQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<MovementDelay, MoveToPoint, MoveSpeed>().All<Position>());
}

// Both steps run on the main thread one after the other; the per-entity work is small.
void MovementSystem::OnUpdate() {
    const double elapsed = Time().ElapsedTime;
    const float deltaTime = Time().DeltaTime;

    _forwardQuery.ForEach([&](Position& position, const Rotation& rotation, const MoveSpeed& speed,
                              const MovementDelay& delay) {
        if (elapsed < delay.NextActionTime) return;
        // Scaling by the frame time keeps the speed independent of the frame rate: speed 4 over
        // 0.02 seconds moves 0.08 units.
        position.Value += rotation.AsForward() * (speed.Value * deltaTime);
    });

    _pointQuery.ForEach([&](Position& position, const MovementDelay& delay,
                            const MoveToPoint& point, const MoveSpeed& speed) {
        if (elapsed < delay.NextActionTime) return;
        const float maxDelta = deltaTime * speed.Value;
        const glm::vec3 target = point.Value;
        const glm::vec3 d = target - position.Value;
        const float s = d.x * d.x + d.y * d.y + d.z * d.z;
        // The zero test also guards the division by the distance below. The sign test is needed
        // because squaring hides the sign: a step of -0.5 would otherwise pass as 0.25 and snap to
        // a near target. With a step of 0.5 and a distance of 0.3, 0.09 <= 0.25 holds and the
        // entity arrives.
        if (s == 0.0f || (maxDelta >= 0.0f && s <= maxDelta * maxDelta)) {
            // Arrive exactly, without overshooting.
            position.Value = target;
            return;
        }
        // A negative speed moves away from the target.
        position.Value = position.Value + d / std::sqrt(s) * maxDelta;
    });
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::MovementSystem);
