/*
 * Fills the component from its authored fields and, at entity setup, adds it to the bridge instead
 * of using the entity or buffer it is handed; without a bridge it is skipped silently.
 */
#include "content/level/VisitorSpawner.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Levels {

void VisitorSpawner::ReadFields(scene::FieldReader& fields) {
    fields.Read("visitorSpawnPoints", _visitorSpawnPoints);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

void VisitorSpawner::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get(Object());
    if (bridge) bridge->Add(this);
}

}  // namespace lotmerge::Levels

LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::VisitorSpawner, "VisitorSpawner");
