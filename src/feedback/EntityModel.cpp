/*
 * Moves pooled models and their attachments on and off a parent transform. AttachTo overwrites the
 * whole local placement, so nothing from an earlier use of the pooled object remains, and
 * Decommission undoes the attachment before handing the object back to the pool.
 */
#include "feedback/EntityModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "support/pooling/PoolingExt.h"

namespace lotmerge::Visuals {

void EntityModel::AttachTo(scene::Transform& parent) {
    Object().SetParent(&parent.Object(), false);
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    GetTransform().SetLocalScale(_initialScale);
}

void EntityModel::AttachToKeepTRS(scene::Transform& parent) {
    // No local values are reset here, so the authored initial scale is not applied either.
    Object().SetParent(&parent.Object(), true);
}

void EntityModel::Decommission() {
    // A second call stops here, so the same model is not handed to the pool twice.
    if (!IsCommissioned()) return;
    Object().SetActive(false);
    // Leaves the parent before pooling, so that the idle model is not tied to the life of the
    // object it was shown under.
    Object().SetParent(nullptr, true);
    Pooling::PoolingExt::ReturnToPool(*this);
}

void EntityModel::ReadFields(scene::FieldReader& fields) {
    fields.Read("raycastOffset", _raycastOffset);
    fields.Read("mainCollider", _mainCollider);
    fields.Read("initialScale", _initialScale);
}

void EntityModelAttachment::AttachTo(scene::Transform& parent) {
    Object().SetParent(&parent.Object(), false);
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The in-class default of this scale is zero, not one as in EntityModel, so the visible size
    // depends on the authored value.
    GetTransform().SetLocalScale(_initialScale);
}

void EntityModelAttachment::SetState(bool state) {
    for (auto& o : _activeState)
        if (o) o->SetActive(state);
    for (auto& o : _inActiveState)
        if (o) o->SetActive(!state);
}

void EntityModelAttachment::Decommission() {
    Object().SetActive(false);
    Object().SetParent(nullptr, true);
    Pooling::PoolingExt::ReturnToPool(*this);
}

void EntityModelAttachment::ReadFields(scene::FieldReader& fields) {
    fields.Read("activeState", _activeState);
    fields.Read("inActiveState", _inActiveState);
    fields.Read("initialScale", _initialScale);
}

}  // namespace lotmerge::Visuals

LOTMERGE_REGISTER_COMPONENT(lotmerge::Visuals::EntityModel, "EntityModel");
LOTMERGE_REGISTER_COMPONENT(lotmerge::Visuals::EntityModelAttachment, "EntityModelAttachment");
