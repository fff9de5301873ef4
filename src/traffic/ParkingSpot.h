#pragma once
// A parking spot on the map. Its entity stands at the park-at point (Position, Rotation), is
// named by the map's custom id (SceneObjectId, which saved parked cars refer to) and carries
// Occupied while a car has claimed it.
//
// Authored fields: "parkAtPoint" (path to a transform; default: this object),
// "entityBehaviour" (path to the bridge; default: the one on this object), "customId".

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/level/MapElement.h"
#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Parking {

class ParkingSpot : public Levels::MapElement, public EntitiesExt::IEntitySupplier {
public:
    ecs::Entity Entity() const;
    glm::vec3 ParkAtPosition() const { return ParkAtPoint().Position(); }
    glm::quat ParkAtRotation() const { return ParkAtPoint().Rotation(); }

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    void SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) override;
    void SetCustomId(std::int32_t id) override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    EntitiesExt::EntityBehaviour* Bridge() const;
    scene::Transform& ParkAtPoint() const;

    scene::Ref<scene::Transform> _parkAtPoint;
    EntitiesExt::BridgeRef _entityBehaviour;
};

}  // namespace lotmerge::Parking
