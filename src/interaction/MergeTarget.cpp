/*
 * Passes requests made through an entity on to the MergeBehaviour that Target() resolves at that
 * moment. The lookup is repeated on each call, so a changed target takes effect at once. Without a
 * target the forwarded requests do nothing, while Position falls back to this object's own
 * transform.
 */
#include "interaction/MergeTarget.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Merging {

MergeBehaviour* MergeTarget::Target() const {
    if (MergeBehaviour* authored = _target.Get()) return authored;
    return Object().GetComponent<MergeBehaviour>();
}

// Null clears the reference but does not disconnect the handle: Target() then falls back to the
// MergeBehaviour on this object, if there is one.
void MergeTarget::SetTarget(MergeBehaviour* target) {
    _target = target ? scene::Ref<MergeBehaviour>(*target) : scene::Ref<MergeBehaviour>();
}

EntitiesExt::EntityBehaviour* MergeTarget::Bridge() const {
    return _entityBehaviour.Get(Object());
}

glm::vec3 MergeTarget::Position() const {
    const MergeBehaviour* target = Target();
    return target ? target->Position() : GetTransform().Position();
}

void MergeTarget::DoScaleAnim() {
    if (MergeBehaviour* target = Target()) target->DoScaleAnim();
}

void MergeTarget::ReplaceModelWith(const std::shared_ptr<const scene::Template>& modelTemplate) {
    if (MergeBehaviour* target = Target()) target->ReplaceModelWith(modelTemplate);
}

void MergeTarget::SetupData(const IMergeDataHandler& data) {
    if (MergeBehaviour* target = Target()) target->SetupMergeData(data);
}

void MergeTarget::SetInitialPositionRotation(glm::vec3 position, glm::quat rotation) {
    if (MergeBehaviour* target = Target()) target->SetInitialPositionRotation(position, rotation);
}

// Retires the target, not this handle. A repeated call has no effect, since the target returns
// early once it is out of use.
void MergeTarget::Decommission() {
    if (MergeBehaviour* target = Target()) target->Decommission();
}

void MergeTarget::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    // Without a bridge nothing is attached, and the merge system cannot reach the target through
    // its entity.
    if (EntitiesExt::EntityBehaviour* bridge = Bridge()) bridge->Add(this);
}

void MergeTarget::ReadFields(scene::FieldReader& fields) {
    fields.Read("target", _target);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

}  // namespace lotmerge::Merging

LOTMERGE_REGISTER_COMPONENT(lotmerge::Merging::MergeTarget, "MergeTarget");
