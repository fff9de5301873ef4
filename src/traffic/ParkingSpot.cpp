/*
 * Keeps a spot's entity in step with its scene object. SetupEntity writes the pose and id when the
 * entity is made, and the setters pass later changes on through the bridge.
 */
#include "traffic/ParkingSpot.h"

#include "frame/components/Identity.h"
#include "frame/components/Transforms.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Parking {

EntitiesExt::EntityBehaviour* ParkingSpot::Bridge() const {
    return _entityBehaviour.Get(Object());
}

// Without an authored point the spot's own transform is used, so callers always get a valid
// reference.
scene::Transform& ParkingSpot::ParkAtPoint() const {
    if (scene::Transform* t = _parkAtPoint.Get()) return *t;
    return GetTransform();
}

ecs::Entity ParkingSpot::Entity() const {
    return _entityBehaviour.EntityOf(Object());
}

// Needs a bridge; without one the entity receives neither pose nor id from here.
void ParkingSpot::SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge) return;
    bridge->Add(this);
    bridge->AddTransform(ParkAtPoint());
    // A spot standing in the scene without being placed by a map is usable as it stands.
    buffer.SetComponent(entity, HybridTransformations::Position{ParkAtPosition()});
    buffer.SetComponent(entity, HybridTransformations::Rotation{ParkAtRotation()});
    buffer.SetComponent(entity, Levels::SceneObjectId{CustomId()});
}

void ParkingSpot::SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    // The base call goes first because the park-at pose is read back from the scene transform
    // below.
    MapElement::SetTRS(position, rotation, scale);
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // Before the bridge is initialised there is no entity to update. Nothing is lost, since
    // SetupEntity reads the pose current at that time.
    if (!bridge || !bridge->IsInitialized()) return;
    bridge->Set(HybridTransformations::Position{ParkAtPosition()});
    bridge->Set(HybridTransformations::Rotation{ParkAtRotation()});
}

void ParkingSpot::SetCustomId(std::int32_t id) {
    MapElement::SetCustomId(id);
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) bridge->Set(Levels::SceneObjectId{id});
}

void ParkingSpot::ReadFields(scene::FieldReader& fields) {
    MapElement::ReadFields(fields);
    fields.Read("parkAtPoint", _parkAtPoint);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

}  // namespace lotmerge::Parking

LOTMERGE_REGISTER_COMPONENT(lotmerge::Parking::ParkingSpot, "ParkingSpot");
