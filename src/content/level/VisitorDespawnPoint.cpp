/*
 * Extends the map element so that placing it also writes the position to its entity, and so that
 * entity setup registers this component and its transform with the bridge.
 */
#include "content/level/VisitorDespawnPoint.h"

#include "frame/components/Transforms.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::Levels {

void VisitorDespawnPoint::ReadFields(scene::FieldReader& fields) {
    MapElement::ReadFields(fields);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

EntitiesExt::EntityBehaviour* VisitorDespawnPoint::Bridge() const {
    return _entityBehaviour.Get(Object());
}

void VisitorDespawnPoint::SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    MapElement::SetTRS(position, rotation, scale);
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // Until the bridge is initialised, only the scene transform moves and nothing is written for
    // the entity. Rotation and scale are not copied to it here.
    if (bridge && bridge->IsInitialized())
        bridge->Buffer().SetComponent(bridge->Entity(), HybridTransformations::Position{position});
}

void VisitorDespawnPoint::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge) return;
    bridge->Add(this);
    bridge->AddTransform(GetTransform());
}

}  // namespace lotmerge::Levels

LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::VisitorDespawnPoint, "VisitorDespawnPoint");
