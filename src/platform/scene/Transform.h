#pragma once
// The position, rotation and scale of a scene object, local to its parent, and the world values
// derived from the chain of parents. Distances in world units, angles in degrees where Euler
// angles are used. World values are computed on demand from the parents (no cache), so reading
// never writes and moving a parent moves every child at once.
//
// World rotation is the product of the local rotations; world scale (LossyScale) the product of
// the local scales, which is exact only without rotated non-uniform scale in the chain. Points
// go through every level's scale, rotation and translation, so they are always exact.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <cstring>

#include "platform/scene/Ref.h"

namespace lotmerge::scene {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_object; }
    // The parent's transform, or nullptr for a root.
    Transform* Parent() const;
    const LifeTokenPtr& LifeToken() const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position) { Store(_localPosition, position); }
    glm::quat LocalRotation() const { return _localRotation; }
    // Normalised on the way in; a zero quaternion becomes the identity.
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale) { Store(_localScale, scale); }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    // Computes the local position from the parent's chain.
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    // Computes the local rotation from the parent's world rotation.
    void SetRotation(glm::quat rotation);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const;

    // The object's axes in world space: rotation applied to (0,0,1), (1,0,0) and (0,1,0).
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Local point to world point, and back. A zero scale on the way back maps to 0.
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    // Directions: rotation only. Vectors: rotation and scale, no translation.
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    glm::vec3 TransformVector(glm::vec3 localVector) const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    // Turns by Euler angles (degrees) about the object's own axes (Self) or the world's axes.
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    // Turns by `degrees` about `axis` (in the object's own frame for Self).
    void Rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    // Moves by `offset`, given in the object's own axes (Self) or in world units.
    void Translate(glm::vec3 offset, Space space = Space::Self);

    // Moves on whenever a local position, rotation or scale of any transform changes its bits
    // (writing the value a transform already has is no change): while it stays the same, no
    // world pose anywhere has moved except by reparenting.
    static std::uint64_t ChangeGeneration() { return changeGeneration; }

private:
    friend class SceneObject;
    explicit Transform(SceneObject& object) : _object(&object) {}

    template <typename T>
    static void Store(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        ++changeGeneration;
    }

    static inline std::uint64_t changeGeneration = 0;

    SceneObject* _object;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};  // w first
    glm::vec3 _localScale{1.0f};
};

}  // namespace lotmerge::scene
