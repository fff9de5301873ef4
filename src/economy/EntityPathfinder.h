#pragma once
// The pathfinder of an entity's scene object (cars, visitors): its position is the world
// position of its target transform, and the points it finds go to its entity as MoveToPoint
// and LookAtPoint, through the bridge's begin-frame buffer. As an entity supplier it attaches
// itself to the entity and adds RepathIfStuck with its stuck delay, unless it is set to
// initialise manually (cars do that when they enter a line).
//
// Authored fields, besides PathfinderBase's: "initializeManually" (default false),
// "stuckRepathDelay" (seconds, default 2), "targetTransform" (path; default: this object),
// "entityBehaviour" (path to the bridge; default: the nearest one on this object or a parent).

#include <cstdint>

#include "economy/PathfinderBase.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::AI {

class EntityPathfinder : public PathfinderBase, public EntitiesExt::IEntitySupplier {
public:
    glm::vec3 Position() const override;
    void SetMoveToPoint(glm::vec3 point) override;
    void SetLookAtPoint(glm::vec3 point) override;

    // Attaches this pathfinder to the entity and adds RepathIfStuck.
    void InitializeEntity();
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;

    bool InitializeManually() const { return _initializeManually; }
    void SetInitializeManually(bool manual) { _initializeManually = manual; }
    float StuckRepathDelay() const { return _stuckRepathDelay; }
    void SetStuckRepathDelay(float seconds) { _stuckRepathDelay = seconds; }
    void SetTargetTransform(scene::Transform& target) { _targetTransform = target; }
    // The authored bridge, else the nearest one on this object or a parent; null when none.
    EntitiesExt::EntityBehaviour* Bridge() const;

    void ReadFields(scene::FieldReader& fields) override;

private:
    bool _initializeManually = false;
    float _stuckRepathDelay = 2.0f;
    scene::Ref<scene::Transform> _targetTransform;
    scene::Ref<EntitiesExt::EntityBehaviour> _entityBehaviour;
    mutable EntitiesExt::EntityBehaviour* _nearest = nullptr;
    mutable std::uint64_t _nearestGeneration = 0;
    mutable bool _nearestKnown = false;
};

}  // namespace lotmerge::AI
