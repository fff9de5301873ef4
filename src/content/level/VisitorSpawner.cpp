#include "content/level/VisitorSpawner.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Levels {

void VisitorSpawner::ReadFields(scene::FieldReader& fields) {
    fields.Read("visitorSpawnPoints", _visitorSpawnPoints);
    fields.Read("entityBehaviour", _entityBehaviour);
}

void VisitorSpawner::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get();
    if (!bridge) bridge = Object().GetComponent<EntitiesExt::EntityBehaviour>();
    if (bridge) bridge->Add(this);
}

}  // namespace lotmerge::Levels

LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::VisitorSpawner, "VisitorSpawner");
