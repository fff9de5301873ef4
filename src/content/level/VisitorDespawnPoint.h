#pragma once
// A map element where visitors leave the map: they walk to the nearest one. Its entity carries
// the point itself (as a managed component) and its Position, recorded on placement.
//
// Authored fields: "customId" (see MapElement), "entityBehaviour" (path to the entity bridge,
// default: the one on this object). The entity's archetype needs HybridTransformations.Position.

#include "content/level/MapElement.h"
#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Levels {

class VisitorDespawnPoint : public MapElement, public EntitiesExt::IEntitySupplier {
public:
    // Places the element, then records the entity's Position into the begin-frame buffer.
    void SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) override;
    // Attaches this point to the entity and registers its transform.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;

    // The authored bridge, else the one on this object; null when there is none.
    EntitiesExt::EntityBehaviour* Bridge() const;

    void ReadFields(scene::FieldReader& fields) override;

private:
    EntitiesExt::BridgeRef _entityBehaviour;
};

}  // namespace lotmerge::Levels
