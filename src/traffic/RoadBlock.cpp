/*
 * Holds the barrier's open state and hands its scene data to the entity side. Open and Close start
 * a swing only on a change of state, while Commission resets without regard to it. SetupEntity
 * links this object and its detection transform to the entity through the bridge and writes the
 * reward cast's settings.
 */
#include "traffic/RoadBlock.h"

#include "frame/components/Rewards.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/ABTweener.h"
#include "traffic/TrafficSettings.h"

namespace lotmerge::Movement {

EntitiesExt::EntityBehaviour* RoadBlock::Bridge() const {
    return _entityBehaviour.Get(Object());
}

scene::Transform& RoadBlock::DetectionPoint() const {
    if (scene::Transform* t = _detectionPoint.Get()) return *t;
    return GetTransform();
}

ecs::Entity RoadBlock::Entity() const {
    return _entityBehaviour.EntityOf(Object());
}

glm::vec3 RoadBlock::CloseDetectionPos() const {
    const scene::Transform* t = _carOpenPoint.Get();
    return t ? t->Position() : GetTransform().Position();
}

float RoadBlock::CloseDetectionRadius() const {
    const scene::Transform* t = _carOpenPoint.Get();
    // Without an opening point the zone shrinks to radius 0 around this object.
    return t ? t->LocalScale().x : 0.0f;
}

void RoadBlock::Open() {
    if (_isOpen) return;
    if (Tweening::ABTweener* tweener = _rotationTweener.Get()) tweener->DoB();
    // Set as the swing starts, and also when there is no tweener, so IsOpen tells the requested
    // state, not the barrier's current angle.
    _isOpen = true;
}

void RoadBlock::Close() {
    if (!_isOpen) return;
    if (Tweening::ABTweener* tweener = _rotationTweener.Get()) tweener->DoA();
    _isOpen = false;
}

void RoadBlock::Commission() {
    // Forced even if _isOpen is already false, since a closing swing may still be running then.
    if (Tweening::ABTweener* tweener = _rotationTweener.Get()) tweener->ForceA();
    _isOpen = false;
    MapElement::Commission();
}

void RoadBlock::SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // Without a bridge the entity gets neither this component, the transform nor the detection
    // settings.
    if (!bridge) return;
    bridge->Add(this);
    bridge->AddTransform(DetectionPoint());
    buffer.SetComponent(entity,
                        DetectionSettings{glm::vec3(0.0f), _detectionRadius, _detectionDistance,
                                          Cars::TrafficSettings::Game().RewardDetectionMask()});
}

void RoadBlock::ReadFields(scene::FieldReader& fields) {
    MapElement::ReadFields(fields);
    fields.Read("rotationTweener", _rotationTweener);
    fields.Read("detectionDistance", _detectionDistance);
    fields.Read("detectionRadius", _detectionRadius);
    fields.Read("detectionPoint", _detectionPoint);
    fields.Read("carOpenPoint", _carOpenPoint);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_COMPONENT(lotmerge::Movement::RoadBlock, "RoadBlock");
