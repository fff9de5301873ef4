#pragma once
// Values that mirror a scene object's transform, and the tags that choose which way they are
// copied each tick (scene object -> entity, or entity -> scene object).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lotmerge::HybridTransformations {

// World position of the entity; the simulation's position.
struct Position {
    glm::vec3 Value{0.0f};
};

// World rotation.
struct Rotation {
    glm::quat Value{1.0f, 0.0f, 0.0f, 0.0f};

    // The rotation applied to (0, 0, 1): v' = v + 2w(q x v) + 2 q x (q x v), expanded for v = z.
    constexpr glm::vec3 AsForward() const {
        const float x = Value.x, y = Value.y, z = Value.z, w = Value.w;
        return {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
    }
};

// Position relative to the scene object's parent.
struct LocalPosition {
    glm::vec3 Value{0.0f};
};

// Local scale.
struct LocalScale {
    glm::vec3 Value{1.0f};
};

// Up vector to apply to the scene object.
struct UpDirection {
    glm::vec3 Value{0.0f, 1.0f, 0.0f};
};

// Offset added when copying a scene object's position into Position.
struct SyncPositionOffset {
    glm::vec3 Value{0.0f};
};

// Copy the scene object's position or rotation into the entity each tick.
struct SyncPositionToEntity {};
struct SyncRotationToEntity {};

// Copy the entity's value onto the scene object each tick.
struct SyncPositionToTransform {};
struct SyncRotationToTransform {};
struct SyncLocalPositionToTransform {};
struct SyncLocalScaleToTransform {};
struct SyncUpToTransform {};

// Skip copying to the scene object for one tick.
struct DontSyncOneFrame {};

}  // namespace lotmerge::HybridTransformations
