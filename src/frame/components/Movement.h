#pragma once
// Movement components: speeds, turning, points to move or look towards, delays after an
// obstacle, and following another entity. Speeds in world units per second.

#include <glm/vec3.hpp>

#include "platform/ecs/Entity.h"

namespace lotmerge::Movement {

// Current travel speed, world units per second.
struct MoveSpeed {
    float Value = 0.0f;
};

// The car's speed while driving along its line, world units per second.
struct LineMoveSpeed {
    float Value = 0.0f;
};

// The car's speed while driving to a parking spot, world units per second.
struct ParkingMoveSpeed {
    float Value = 0.0f;
};

// Turning rate used when turning towards the travel direction, radians per second.
struct RotationSpeed {
    float Value = 0.0f;
};

// A direction to turn towards.
struct MoveDirection {
    glm::vec3 Value{0.0f};
};

// A point to move straight towards.
struct MoveToPoint {
    glm::vec3 Value{0.0f};
};

// A point to turn towards.
struct LookAtPoint {
    glm::vec3 Value{0.0f};
};

// The car drives along its line until a road block stops it.
struct MoveUntilRoadBlock {};

// The car drives to the parking spot it was given.
struct MoveToParkingSpot {};

// A visitor walks to the building on this spot.
struct MoveToBuildingSpot {
    ecs::Entity SpotEntity;
};

// The car may not move before this world time (seconds), after an obstacle.
struct MovementDelay {
    double NextActionTime = 0.0;
};

// An obstacle is ahead of the car this tick.
struct DetectObstacles {
    bool Value = false;
};

// The position that the latest movement step produced.
struct PrevPos {
    glm::vec3 Value{0.0f};
};

// Keep at the followed entity's position plus Offset.
struct FollowEntity {
    ecs::Entity Entity;
    glm::vec3 TargetPos{0.0f};
    glm::vec3 Offset{0.0f};
};

}  // namespace lotmerge::Movement
