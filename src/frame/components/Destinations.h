#pragma once
// Path-finding destinations and the points cars return to: where to go along a computed path,
// arrival, stuck detection, a line's game-over return point and the point a queued car drives
// to when its wait runs out. Tolerances are squared distances.

#include <glm/vec3.hpp>

#include "frame/components/Movement.h"

namespace lotmerge::AI {

// Walk or drive along a computed path to Destination; reached within the tolerance.
struct PathDestination {
    glm::vec3 Destination{0.0f};
    float ToleranceSqr = 0.0f;
};

// The entity has reached its path destination.
struct PathDestinationReached_Tag {};

// Stuck detection: last sampled position, seconds spent there, and the delay in seconds after
// which a new path is requested.
struct RepathIfStuck {
    glm::vec3 LastPosition{0.0f};
    float SamePositionTime = 0.0f;
    float RepathCheckDelay = 0.0f;
};

}  // namespace lotmerge::AI

namespace lotmerge::Cars {

// On a car line: where its cars drive when the day ends.
struct GameOverReturnPoint {
    glm::vec3 Value{0.0f};
    float ToleranceSqr = 0.0f;

    constexpr Movement::MoveToPoint AsMoveToPoint() const { return {Value}; }
    constexpr AI::PathDestination ToPathDestination() const { return {Value, ToleranceSqr}; }
};

}  // namespace lotmerge::Cars

namespace lotmerge::Movement {

// Where a queued car drives once its wait runs out (its line's return point).
struct MoveToOnDelayComplete {
    glm::vec3 Position{0.0f};
    float ToleranceSqr = 0.0f;

    constexpr AI::PathDestination AsPathDestination() const { return {Position, ToleranceSqr}; }
};

}  // namespace lotmerge::Movement
