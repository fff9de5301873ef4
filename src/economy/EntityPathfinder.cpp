/*
 * Turns movement requests for a pathfinder into components on its entity. The requests go through
 * a bridge that is either authored or found among the parents; those made before the bridge is
 * initialized are dropped, not kept for later.
 */
#include "economy/EntityPathfinder.h"

#include "frame/components/Destinations.h"
#include "frame/components/Movement.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::AI {

void EntityPathfinder::ReadFields(scene::FieldReader& fields) {
    PathfinderBase::ReadFields(fields);
    fields.Read("initializeManually", _initializeManually);
    if (fields.Read("stuckRepathDelay", _stuckRepathDelay) && _stuckRepathDelay < 0.0f)
        fields.Fail("stuckRepathDelay", "must not be negative");
    fields.Read("targetTransform", _targetTransform);
    fields.Read("entityBehaviour", _entityBehaviour);
}

EntitiesExt::EntityBehaviour* EntityPathfinder::Bridge() const {
    if (EntitiesExt::EntityBehaviour* authored = _entityBehaviour.Get()) return authored;
    // Asked twice a frame per follower: the walk up the parents is redone only after some
    // object gained or lost a component or a parent.
    const std::uint64_t generation = scene::SceneObject::HierarchyGeneration();
    // The separate flag lets a failed search be remembered too: a null result is reused until the
    // hierarchy generation changes. An authored bridge returns earlier and never uses this cache.
    if (!_nearestKnown || _nearestGeneration != generation) {
        _nearest = Object().GetComponentInParent<EntitiesExt::EntityBehaviour>(true);
        _nearestGeneration = generation;
        _nearestKnown = true;
    }
    return _nearest;
}

glm::vec3 EntityPathfinder::Position() const {
    if (const scene::Transform* target = _targetTransform.Get()) return target->Position();
    return GetTransform().Position();
}

void EntityPathfinder::SetMoveToPoint(glm::vec3 point) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) bridge->AddSet(Movement::MoveToPoint{point});
}

void EntityPathfinder::SetLookAtPoint(glm::vec3 point) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) bridge->AddSet(Movement::LookAtPoint{point});
}

void EntityPathfinder::InitializeEntity() {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge || !bridge->IsInitialized()) return;
    bridge->Add(this);
    // The stuck check starts from zeroed values and takes its delay from the authored field, so
    // ReadFields has to run before this.
    bridge->AddSet(RepathIfStuck{glm::vec3(0.0f), 0.0f, _stuckRepathDelay});
}

void EntityPathfinder::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    // With initializeManually set, nothing is attached here and InitializeEntity has to be called
    // separately, after the bridge is initialized; an earlier call has no effect.
    if (!_initializeManually) InitializeEntity();
}

}  // namespace lotmerge::AI

LOTMERGE_REGISTER_COMPONENT(lotmerge::AI::EntityPathfinder, "EntityPathfinder");
