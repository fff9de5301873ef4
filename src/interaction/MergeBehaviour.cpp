/*
 * Keeps a mergeable's scene object, its entity and its pooled model in step. The pose setters
 * write to the entity only while the bridge is initialized but to the scene transform in either
 * case, so an object whose entity is not ready still moves. Attaching a model also records the
 * current pose as the resting pose, which is where a finished drag returns. The model is held by
 * plain pointer and goes back to its own pool when it is replaced or when this object is
 * decommissioned.
 */
#include "interaction/MergeBehaviour.h"

#include "content/records/IMergeDataHandler.h"
#include "feedback/EntityModel.h"
#include "frame/components/Identity.h"
#include "frame/components/Merging.h"
#include "frame/components/Transforms.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "support/pooling/PoolingExt.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::Merging {

using HybridTransformations::Rotation;

EntitiesExt::EntityBehaviour* MergeBehaviour::Bridge() const {
    return _entityBehaviour.Get(Object());
}

scene::Transform& MergeBehaviour::ModelRoot() const {
    if (scene::Transform* root = _modelRoot.Get()) return *root;
    return GetTransform();
}

ecs::Entity MergeBehaviour::Entity() const {
    return _entityBehaviour.EntityOf(Object());
}

// Reads the model root, while DragTo and the setters move the object's own transform; with an
// authored root the two positions can differ.
glm::vec3 MergeBehaviour::Position() const {
    return ModelRoot().Position();
}

void MergeBehaviour::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge) return;
    bridge->Add(this);
    bridge->AddTransform(GetTransform());
}

// Leaves the resting pose alone, which is what lets ResetToInitialPosRot undo the drag.
void MergeBehaviour::DragTo(glm::vec3 nextObjectPos) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized())
        bridge->Set(HybridTransformations::Position{nextObjectPos});
    GetTransform().SetPosition(nextObjectPos);
}

void MergeBehaviour::ResetToInitialPosRot() {
    const EntitiesExt::EntityBehaviour* bridge = Bridge();
    // Unlike the setters, this does nothing while the bridge is not initialized: the scene
    // transform keeps its current pose too.
    if (!bridge || !bridge->IsInitialized()) return;
    SetPositionRotation(_initialPos, _initialRot);
}

void MergeBehaviour::SetupMergeData(const IMergeDataHandler& data) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge || !bridge->IsInitialized()) return;
    bridge->Set(DataId{data.Id(), data.ResourceId()});
    // MergeObjectsSystem compares this component between two entities and finds the next tier's
    // record through it, so it has to be rewritten whenever the object changes tier.
    bridge->Set(MergeData(data.ResourceId(), data.NextUpgradeDataId()));
}

void MergeBehaviour::Attach(Visuals::EntityModel* model) {
    // The old model leaves before the new one is stored, so the argument must not be the model
    // already attached.
    DecommissionModel();
    _model = model;
    _initialPos = GetTransform().Position();
    _initialRot = GetTransform().Rotation();
    if (_model) _model->AttachTo(ModelRoot());
    // The transform already has this pose; the call matters because it also writes the pose into
    // the entity.
    SetPositionRotation(_initialPos, _initialRot);
}

void MergeBehaviour::ReplaceModelWith(const std::shared_ptr<const scene::Template>& modelTemplate) {
    // The pose is copied before the swap and applied again after it. A swap in the middle of a
    // drag therefore makes the dragged position the resting one.
    const glm::vec3 position = GetTransform().Position();
    const glm::quat rotation = GetTransform().Rotation();
    Attach(Pooling::PoolingExt::Pool<Visuals::EntityModel>(modelTemplate));
    SetPositionRotation(position, rotation);
    SetInitialPositionRotation(position, rotation);
}

void MergeBehaviour::DecommissionModel() {
    if (!_model) return;
    Visuals::EntityModel* model = _model;
    // Cleared before the call, so a nested call made while the model is being decommissioned finds
    // null and returns.
    _model = nullptr;
    model->Decommission();
}

void MergeBehaviour::SetPositionRotation(glm::vec3 position, glm::quat rotation) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) {
        bridge->Set(HybridTransformations::Position{position});
        bridge->Set(Rotation{rotation});
    }
    GetTransform().SetPositionAndRotation(position, rotation);
}

void MergeBehaviour::SetPosition(glm::vec3 position) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) bridge->Set(HybridTransformations::Position{position});
    GetTransform().SetPosition(position);
}

void MergeBehaviour::SetRotation(glm::quat rotation) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) bridge->Set(Rotation{rotation});
    GetTransform().SetRotation(rotation);
}

void MergeBehaviour::SetInitialPositionRotation(glm::vec3 position, glm::quat rotation) {
    _initialPos = position;
    _initialRot = rotation;
}

void MergeBehaviour::DoScaleAnim() {
    if (Tweening::ABTweener* tweener = _scaleTweener.Get()) tweener->DoB();
}

void MergeBehaviour::ResetToInitialState() {
    if (Tweening::ABTweener* tweener = _scaleTweener.Get()) {
        tweener->DoA();
        tweener->Stop();
    }
}

void MergeBehaviour::Commission() {
    // Runs before activation, so a reused object does not appear with a pulse left from its last
    // use.
    ResetToInitialState();
    Object().SetActive(true);
}

void MergeBehaviour::Decommission() {
    // Only an element in use goes back; a second call would file it twice.
    if (!IsCommissioned()) return;
    Object().SetActive(false);
    // The model is pooled separately, so this object waits in its pool without one and its next
    // user has to attach a model. Returning to the pool comes last because the object may be
    // handed out again from then on.
    DecommissionModel();
    Pooling::PoolingExt::ReturnToPool(*this);
}

void MergeBehaviour::ReadFields(scene::FieldReader& fields) {
    fields.Read("modelRoot", _modelRoot);
    fields.Read("scaleTweener", _scaleTweener);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

}  // namespace lotmerge::Merging
