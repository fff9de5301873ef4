#pragma once
// A visitor's scene object: a pooled person that a parked car lets out and that walks to the
// nearest building (or out of the map) by path finding. Its entity starts with MoveSpeed and
// RotationSpeed, set from its visitor record. The template offers several kinds of visitor,
// each a record with its own look; each new entity (one per commission) is of a kind drawn
// uniformly.
//
// Authored fields: "visitorKinds" (visitor record ids, at least one), "looks" (paths to the
// look object of each kind, as many as kinds; each may be null), "entityBehaviour" (path to
// the entity bridge, default: the one on this object).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Ref.h"
#include "support/pooling/IGenericPoolElement.h"

namespace lotmerge::Visitors {

class VisitorData;

class Visitor : public Pooling::PoolElement, public EntitiesExt::IEntitySupplier {
public:
    ecs::Entity Entity() const { return _entityBehaviour.EntityOf(Object()); }
    // The record of this visitor's kind; null before its first commission.
    const VisitorData* Data() const { return _visitorData; }
    const std::vector<const VisitorData*>& Kinds() const { return _kinds; }

    // Draws the kind and shows its look, sets MoveSpeed (a fresh draw from the record's range)
    // and RotationSpeed through the buffer, registers the transform unless one is, and
    // attaches itself to the entity.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    // The entity's pose through the bridge's buffer, the scene transform at once.
    void SetPositionRotation(glm::vec3 position, glm::quat rotation);

    void ReadFields(scene::FieldReader& fields) override;

private:
    void ChooseKind();

    std::vector<const VisitorData*> _kinds;
    std::vector<scene::Ref<scene::SceneObject>> _looks;
    const VisitorData* _visitorData = nullptr;
    EntitiesExt::BridgeRef _entityBehaviour;
};

}  // namespace lotmerge::Visitors
