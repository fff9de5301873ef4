#pragma once
// Scene components that mirror the camera and billboards into entities.
//
// CameraAuthoring (fields: "camera": path to the object with the Camera, default this one)
// attaches the camera to its entity and registers the camera's transform, so the entity's
// Position and Rotation follow it. BillboardToCamera (fields: "transform": path, default this
// object) attaches itself and registers the transform that shows the billboard.

#include "frame/IEntitySupplier.h"
#include "platform/render/Render.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Cameras {

class CameraAuthoring final : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    void ReadFields(scene::FieldReader& fields) override;
    render::Camera* GetCamera() const;

private:
    scene::Ref<render::Camera> _camera;
};

class BillboardToCamera final : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    scene::Ref<scene::Transform> _transform;
};

// Spins its object about its own axes: eulerAngles (degrees per second) times speed.
class Rotate final : public scene::Component {
public:
    float speed = 1.0f;
    glm::vec3 eulerAngles{0.0f};
    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Update(float deltaSeconds) override;
};

}  // namespace lotmerge::Cameras
