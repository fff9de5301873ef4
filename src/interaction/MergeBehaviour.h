#pragma once
// The scene-object side of every mergeable (cars and buildings): the pooled model under its
// model root, the resting pose a drag returns to, the merge identity written into its entity,
// and the pool element contract. Position and rotation changes go to the entity through the
// bridge's begin-frame buffer and to the scene transform at once.
//
// Authored fields: "modelRoot" (path to the model's parent; default: this object),
// "scaleTweener" (path to a two-state tweener whose state B is the pulse, or null),
// "entityBehaviour" (path to the entity bridge; default: the one on this object).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "interaction/IDraggable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "support/pooling/IGenericPoolElement.h"

namespace lotmerge::Visuals {
class EntityModel;
}
namespace lotmerge::Tweening {
class ABTweener;
}

namespace lotmerge::Merging {

class IMergeDataHandler;

class MergeBehaviour : public Pooling::PoolElement,
                       public IMergeable,
                       public EntitiesExt::IEntitySupplier {
public:
    ecs::Entity Entity() const override;
    // World position of the model root.
    glm::vec3 Position() const;
    Visuals::EntityModel* Model() const { return _model; }
    glm::vec3 InitialPosition() const { return _initialPos; }
    glm::quat InitialRotation() const { return _initialRot; }
    EntitiesExt::EntityBehaviour* Bridge() const;
    scene::Transform& ModelRoot() const;

    // Attaches itself to the entity, then registers its transform.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    bool CanBeDragged() const override { return true; }
    void DragTo(glm::vec3 nextObjectPos) override;
    void ResetToInitialPosRot() override;

    // Writes the record's DataId and MergeData into the entity.
    void SetupMergeData(const IMergeDataHandler& data);
    // Swaps in a model (null: none); the current pose becomes the resting pose.
    void Attach(Visuals::EntityModel* model);
    // A model of the template from the pool, keeping the current pose as the resting pose.
    void ReplaceModelWith(const std::shared_ptr<const scene::Template>& modelTemplate);
    // Sends the attached model back to its pool.
    void DecommissionModel();

    void SetPositionRotation(glm::vec3 position, glm::quat rotation);
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);
    // Overwrites the resting pose only.
    void SetInitialPositionRotation(glm::vec3 position, glm::quat rotation);
    void DoScaleAnim();

    // Pool element contract: always taken back by decommissioning.
    void Commission() override;
    void Decommission() override;

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void ResetToInitialState();
    // The pulse tweener, or null when none is authored.
    Tweening::ABTweener* ScaleTweener() const { return _scaleTweener.Get(); }

private:
    scene::Ref<Tweening::ABTweener> _scaleTweener;
    scene::Ref<scene::Transform> _modelRoot;
    EntitiesExt::BridgeRef _entityBehaviour;
    Visuals::EntityModel* _model = nullptr;
    glm::vec3 _initialPos{0.0f};
    glm::quat _initialRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace lotmerge::Merging
