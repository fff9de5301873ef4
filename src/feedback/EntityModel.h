#pragma once
// The pooled model object that a car or building shows under its model root and swaps when
// its tier changes. AttachTo restores the authored initial scale.
//
// Authored fields: "raycastOffset": [x, y, z] (world units: obstacle-detection ray offset from the
// model root), "mainCollider": path or null, "initialScale": [1, 1, 1].

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "support/pooling/IGenericPoolElement.h"

namespace lotmerge::Visuals {

class EntityModel : public Pooling::PoolElement {
public:
    void AttachTo(scene::Transform& parent);
    void AttachToKeepTRS(scene::Transform& parent);
    void SetPosition(glm::vec3 position) { GetTransform().SetPosition(position); }
    void SetRotation(glm::quat rotation) { GetTransform().SetRotation(rotation); }
    void SetPositionRotation(glm::vec3 position, glm::quat rotation) {
        GetTransform().SetPositionAndRotation(position, rotation);
    }
    glm::vec3 Position() const { return GetTransform().Position(); }
    glm::quat Rotation() const { return GetTransform().Rotation(); }
    glm::vec3 RaycastOffset() const { return _raycastOffset; }
    scene::Component* MainCollider() const { return _mainCollider.Get(); }

    // Deactivates, leaves its parent and goes back to the pool; nothing when not in use.
    void Decommission() override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    glm::vec3 _raycastOffset{0.0f};
    scene::Ref<scene::Component> _mainCollider;
    glm::vec3 _initialScale{1.0f};
};

// A pooled decoration of a model (an upgrade star) with an active and an inactive look.
// Authored fields: "activeState": [paths], "inActiveState": [paths], "initialScale".
class EntityModelAttachment : public Pooling::PoolElement {
public:
    void AttachTo(scene::Transform& parent);
    // Shows the active look when true; the inactive list is applied last, so an object in both
    // lists ends up matching the inactive list.
    void SetState(bool state);
    // Deactivates, leaves its parent and goes back to the pool (whether in use or not).
    void Decommission() override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    std::vector<scene::Ref<scene::SceneObject>> _activeState;
    std::vector<scene::Ref<scene::SceneObject>> _inActiveState;
    glm::vec3 _initialScale{0.0f};
};

}  // namespace lotmerge::Visuals
