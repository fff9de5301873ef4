#include "traffic/RotateTowardsDirectionSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "frame/Components.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/ecs/World.h"
#include "traffic/Direction.h"

namespace lotmerge::Movement {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

namespace {

constexpr float kSnapDot = 1.0f - 0.000001f;
constexpr float kSlerpLinearDot = 0.9995f;

float Dot4(const glm::quat& a, const glm::quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// current * a + target * b, component-wise.
glm::quat Blend(const glm::quat& current, float a, const glm::quat& target, float b) {
    return glm::quat(current.w * a + target.w * b, current.x * a + target.x * b,
                     current.y * a + target.y * b, current.z * a + target.z * b);
}

// current + t * (target - current), component-wise.
glm::quat Lerp(const glm::quat& current, const glm::quat& target, float t) {
    return glm::quat(current.w + t * (target.w - current.w), current.x + t * (target.x - current.x),
                     current.y + t * (target.y - current.y),
                     current.z + t * (target.z - current.z));
}

glm::quat Normalize4(const glm::quat& q) {
    const float length = std::sqrt(Dot4(q, q));
    return glm::quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

}  // namespace

void RotateTowardsDirectionSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

glm::quat RotateTowardsDirectionSystem::RotateTowards(glm::vec3 direction, glm::quat current,
                                                      float maxAngle) {
    // Look rotation with up hint (0, 1, 0): right = normalize(cross(up, direction)).
    const glm::vec3 horizontal(direction.z, 0.0f, -direction.x);
    const float horizontalSqr = horizontal.x * horizontal.x + horizontal.z * horizontal.z;
    // Straight up, straight down, zero or not a number: no look rotation, keep the current one.
    if (!(horizontalSqr > 0.0f) || !std::isfinite(horizontalSqr)) return current;
    const glm::vec3 right = horizontal / std::sqrt(horizontalSqr);
    const glm::vec3 up = glm::cross(direction, right);
    glm::quat target = glm::quat_cast(glm::mat3(right, up, direction));

    float dot = Dot4(current, target);
    if (static_cast<double>(dot) > static_cast<double>(kSnapDot)) return target;

    const float angle =
        2.0f * static_cast<float>(std::acos(static_cast<double>(std::min(std::abs(dot), 1.0f))));
    if (angle == 0.0f) return target;

    float t = maxAngle / angle;
    if (t > 1.0f || std::isnan(t)) t = 1.0f;

    // Spherical interpolation from current to target by t, along the shorter way.
    if (dot < 0.0f) {
        target = glm::quat(-target.w, -target.x, -target.y, -target.z);
        dot = -dot;
    }
    if (dot < kSlerpLinearDot) {
        const float theta = std::acos(dot);
        const float s = 1.0f / std::sqrt(1.0f - dot * dot);
        return Blend(current, std::sin((1.0f - t) * theta) * s, target, std::sin(t * theta) * s);
    }
    // Nearly parallel: a normalised linear blend is exact enough and never divides by ~0.
    return Normalize4(Lerp(current, target, t));
}

void RotateTowardsDirectionSystem::RotateTowardsPoint(glm::vec3 point, glm::vec3 position,
                                                      glm::quat& rotation, float maxAngle) {
    const glm::vec3 d = point - position;
    const float lengthSqr = d.x * d.x + d.y * d.y + d.z * d.z;
    if (lengthSqr == 0.0f) return;
    rotation = RotateTowards(DirectionOrZero(d), rotation, maxAngle);
}

void RotateTowardsDirectionSystem::OnCreate() {
    _directionQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<MoveDirection, RotationSpeed>().All<Rotation>());
    _moveToPointQuery = GetEntityQuery(ecs::QueryDesc()
                                           .ReadOnly<MoveToPoint, RotationSpeed, Position>()
                                           .All<Rotation>()
                                           .None<LookAtPoint>());
    _lookAtPointQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<LookAtPoint, RotationSpeed, Position>().All<Rotation>());
}

// The three steps run on the main thread in order; each touches only its own entity.
void RotateTowardsDirectionSystem::OnUpdate() {
    const float deltaTime = Time().DeltaTime;

    _directionQuery.ForEach(
        [&](Rotation& rotation, const MoveDirection& direction, const RotationSpeed& speed) {
            // The look rotation needs a unit forward axis; an authored direction of another
            // length is taken for its direction only. Unit vectors pass through unchanged.
            glm::vec3 forward = direction.Value;
            const float lengthSqr =
                forward.x * forward.x + forward.y * forward.y + forward.z * forward.z;
            if (lengthSqr > kMinNormalSqr && std::abs(lengthSqr - 1.0f) > 1e-6f)
                forward /= std::sqrt(lengthSqr);
            rotation.Value = RotateTowards(forward, rotation.Value, deltaTime * speed.Value);
        });

    _moveToPointQuery.ForEach([&](Rotation& rotation, const MoveToPoint& point,
                                  const RotationSpeed& speed, const Position& position) {
        RotateTowardsPoint(point.Value, position.Value, rotation.Value, deltaTime * speed.Value);
    });

    _lookAtPointQuery.ForEach([&](Rotation& rotation, const LookAtPoint& point,
                                  const RotationSpeed& speed, const Position& position) {
        RotateTowardsPoint(point.Value, position.Value, rotation.Value, deltaTime * speed.Value);
    });
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::RotateTowardsDirectionSystem);
