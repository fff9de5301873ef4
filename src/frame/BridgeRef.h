#pragma once
// The entity bridge a scene component speaks through: the one its template names, else the one
// on its own object. Components ask for it many times a frame (every hit, every pose), so the
// own one is looked up again only after some object has gained or lost a component or parent.

#include <cstdint>

#include "frame/EntityBehaviour.h"
#include "platform/ecs/Entity.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::EntitiesExt {

class BridgeRef {
public:
    EntityBehaviour* Get(const scene::SceneObject& object) const {
        if (EntityBehaviour* authored = _authored.Get()) return authored;
        const std::uint64_t generation = scene::SceneObject::HierarchyGeneration();
        if (!_ownKnown || _ownGeneration != generation) {
            _own = object.GetComponent<EntityBehaviour>();
            _ownGeneration = generation;
            _ownKnown = true;
        }
        return _own;
    }
    // The bridge's entity once it is initialised; null before that, or without a bridge.
    ecs::Entity EntityOf(const scene::SceneObject& object) const {
        const EntityBehaviour* bridge = Get(object);
        return bridge && bridge->IsInitialized() ? bridge->Entity() : ecs::Entity::Null();
    }
    // The template's reference, for reading fields.
    scene::Ref<EntityBehaviour>& Authored() { return _authored; }

private:
    scene::Ref<EntityBehaviour> _authored;
    mutable EntityBehaviour* _own = nullptr;
    mutable std::uint64_t _ownGeneration = 0;
    mutable bool _ownKnown = false;
};

}  // namespace lotmerge::EntitiesExt
