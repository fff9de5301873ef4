#pragma once
// Turns entities at a bounded angular speed (RotationSpeed, radians per second) towards their
// MoveDirection, their MoveToPoint, or their LookAtPoint, which wins over MoveToPoint. Turning
// ignores MovementDelay: a car that is held back still turns.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class RotateTowardsDirectionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Turns `current` towards the rotation that looks along `direction` (unit length, up hint
    // +Y) by at most `maxAngle` radians; snaps when nearly there. A direction without a
    // horizontal part has no such rotation and leaves `current` as it is.
    static glm::quat RotateTowards(glm::vec3 direction, glm::quat current, float maxAngle);

    // Turns `rotation` towards `point` as seen from `position`; unchanged when they coincide.
    static void RotateTowardsPoint(glm::vec3 point, glm::vec3 position, glm::quat& rotation,
                                   float maxAngle);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _directionQuery;
    ecs::EntityQuery _moveToPointQuery;
    ecs::EntityQuery _lookAtPointQuery;
};

}  // namespace lotmerge::Movement
