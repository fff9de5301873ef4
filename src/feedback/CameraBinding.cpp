/*
 * Links scene objects to entities. In SetupEntity the camera and billboard components register
 * themselves and a transform with the EntityBehaviour on their own object, which supplies the
 * components BillboardSystem queries for. Rotate stands apart and only spins its object.
 */
#include "feedback/CameraBinding.h"

#include "frame/EntityBehaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Cameras {

render::Camera* CameraAuthoring::GetCamera() const {
    // The authored reference wins; the camera on this object is the fallback.
    if (render::Camera* c = _camera.Get()) return c;
    return Object().GetComponent<render::Camera>();
}

void CameraAuthoring::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    render::Camera* camera = GetCamera();
    auto* bridge = Object().GetComponent<EntitiesExt::EntityBehaviour>();
    // Both are needed: without a camera or a bridge nothing is registered, not even the transform.
    if (!camera || !bridge) return;
    bridge->Add(camera);
    bridge->AddTransform(camera->GetTransform());
}

void CameraAuthoring::ReadFields(scene::FieldReader& fields) {
    fields.Read("camera", _camera);
}

void BillboardToCamera::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    auto* bridge = Object().GetComponent<EntitiesExt::EntityBehaviour>();
    if (!bridge) return;
    bridge->Add(this);
    bridge->AddTransformIgnoreIfSet(_transform ? *_transform : GetTransform());
}

void BillboardToCamera::ReadFields(scene::FieldReader& fields) {
    fields.Read("transform", _transform);
}

void Rotate::Update(float deltaSeconds) {
    // With eulerAngles (0, 90, 0), speed 2 and a step of 0.5 s this turns 90 degrees about the
    // object's own y axis.
    GetTransform().Rotate(eulerAngles * speed * deltaSeconds, scene::Space::Self);
}

void Rotate::ReadFields(scene::FieldReader& fields) {
    fields.Read("speed", speed);
    fields.Read("eulerAngles", eulerAngles);
}

}  // namespace lotmerge::Cameras

LOTMERGE_REGISTER_COMPONENT(lotmerge::Cameras::CameraAuthoring, "CameraAuthoring");
LOTMERGE_REGISTER_COMPONENT(lotmerge::Cameras::BillboardToCamera, "BillboardToCamera");
LOTMERGE_REGISTER_COMPONENT(lotmerge::Cameras::Rotate, "Rotate");
