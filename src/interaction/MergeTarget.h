#pragma once
// The handle through which the merge, parking and retirement systems reach a mergeable from
// its entity: it attaches itself to the entity and forwards to the mergeable it stands for.
//
// Authored fields: "target" (path to the MergeBehaviour; default: the first one on this
// object), "entityBehaviour" (path to the bridge; default: the one on this object).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "interaction/MergeBehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Merging {

class MergeTarget : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    MergeBehaviour* Target() const;
    void SetTarget(MergeBehaviour* target);

    glm::vec3 Position() const;
    void DoScaleAnim();
    void ReplaceModelWith(const std::shared_ptr<const scene::Template>& modelTemplate);
    void SetupData(const IMergeDataHandler& data);
    void SetInitialPositionRotation(glm::vec3 position, glm::quat rotation);
    void Decommission();

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    EntitiesExt::EntityBehaviour* Bridge() const;

    scene::Ref<MergeBehaviour> _target;
    EntitiesExt::BridgeRef _entityBehaviour;
};

}  // namespace lotmerge::Merging
