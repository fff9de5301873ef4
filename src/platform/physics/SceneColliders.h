#pragma once
// Colliders on scene objects, and Physics, the one collision world the game queries.
//
// A BoxCollider, SphereCollider or CapsuleCollider keeps one collider in Physics::World() while
// it is enabled (created on enable, destroyed on disable), on its object's layer, at its
// object's world pose (position, rotation, lossy scale), with UserHandle::FromPointer(this)
// as a `Collider*`. Physics::ColliderOf maps a hit back to the component.
//
// Poses are brought up to date by Physics::SyncTransforms, and every query made through
// Physics syncs first (AutoSyncTransforms, on by default): whatever moved a transform earlier
// in the frame (a script, a placement, the transform-synchronisation systems halfway through
// a tick) is seen by the next query. When no transform, parent, component or layer changed
// anywhere since the last sync, a sync costs nothing; otherwise an unmoved collider costs a
// comparison of the local values along its parent chain (some 30 ns; bench/physics_sync), a
// moved one (or one whose object changed layer) is recomputed and pushed. A system that makes many
// queries in a row, with no transform moving in between, holds a QueryBatch: one sync at its start
// and none per query. Queries made on World() directly see the poses of the last sync.
//
// Authored fields (template JSON), sizes in the object's local units (its scale applies):
//   all:              "center": [0, 0, 0], "isTrigger": false
//   BoxCollider:      "size": [1, 1, 1]          full edge lengths, each >= 0
//   SphereCollider:   "radius": 0.5              >= 0
//   CapsuleCollider:  "radius": 0.5, "height": 2 (end to end, caps included), "axis": "Y"
//                     ("X", "Y", "Z" or 0, 1, 2)
// Everything here belongs to the main thread.

#include <glm/vec3.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/physics/Aabb.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Hits.h"
#include "platform/physics/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene {
class Transform;
}

namespace lotmerge::physics {

class Collider : public scene::Component {
public:
    // The collider in Physics::World(); invalid while not enabled.
    ColliderId Id() const { return _id; }
    bool HasCollider() const { return _id.IsValid(); }

    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // The shape in the object's local space.
    virtual ColliderShape Shape() const = 0;

    // Tight world bounds, and the closest point on the collider or on those bounds (the point
    // itself when inside); nothing while not enabled. They sync this collider first when
    // AutoSyncTransforms is on.
    std::optional<Aabb> Bounds();
    std::optional<glm::vec3> ClosestPoint(glm::vec3 point);
    std::optional<glm::vec3> ClosestPointOnBounds(glm::vec3 point);

    // Pushes the object's world pose and layer if either changed since the last push; true
    // when something was pushed.
    bool SyncTransform();

    void ReadFields(scene::FieldReader& fields) override;

    // GetComponentInParent<T>(true) of this collider's object, remembered for the last type
    // asked until the hierarchy changes anywhere: hits are mapped back to their owners many
    // times a tick, and the walk with its casts is most of what that costs.
    template <typename T>
    T* OwnerInParent() const {
        const std::uint64_t generation = scene::SceneObject::HierarchyGeneration();
        if (_owner.type != &typeid(T) || _owner.generation != generation)
            _owner = {&typeid(T), Object().GetComponentInParent<T>(true), generation};
        return static_cast<T*>(const_cast<void*>(_owner.component));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Derived setters call this after a shape field changed.
    void RefreshShape();

    glm::vec3 _center{0.0f};
    bool _isTrigger = false;

private:
    friend class Physics;

    // One level of the parent chain as it stood at the last push.
    struct Link {
        const scene::Transform* transform;
        glm::vec3 localPosition;
        glm::quat localRotation;
        glm::vec3 localScale;
    };

    void CreateInWorld();
    bool ChainUnchanged() const;
    void TakeSnapshot();
    Pose WorldPose() const;

    ColliderId _id;
    int _layer = 0;
    std::vector<Link> _chain;
    std::size_t _activeIndex = 0;

    // What OwnerInParent found last; a type_info seen under another address is only a miss.
    struct OwnerCache {
        const std::type_info* type = nullptr;
        const void* component = nullptr;
        std::uint64_t generation = 0;
    };
    mutable OwnerCache _owner;
};

class BoxCollider final : public Collider {
public:
    // Full edge lengths in local units.
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size);
    ColliderShape Shape() const override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderShape Shape() const override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; below twice the radius the capsule is a sphere.
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _axis; }
    void SetDirection(Axis axis);
    ColliderShape Shape() const override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _axis = Axis::Y;
};

// The game's collision world and its queries (see the top of this file for pose sync).
class Physics {
public:
    static CollisionWorld& World();

    // Brings every enabled scene collider up to date with its object's transform and layer.
    static void SyncTransforms();
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool enabled);

    // The CollisionWorld queries, after a sync when AutoSyncTransforms is on.
    static std::size_t SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                  float maxDistance, std::span<RaycastHit> hits,
                                  LayerMask layerMask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, LayerMask layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, std::span<RaycastHit> hits,
                                  LayerMask layerMask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide);
    static std::size_t OverlapSphere(const glm::vec3& center, float radius,
                                     std::span<OverlapHit> hits, LayerMask layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);

    // The scene collider behind a collider id or a hit; nullptr for a collider that no scene
    // component owns (made on World() directly) or one that is gone.
    static Collider* ColliderOf(ColliderId id);
    static Collider* ColliderOf(const RaycastHit& hit) { return ColliderOf(hit.collider); }
    static Collider* ColliderOf(const OverlapHit& hit) { return ColliderOf(hit.collider); }

    // Enabled scene colliders.
    static std::size_t SceneColliderCount();

private:
    friend class Collider;
    friend class QueryBatch;
    static void Attach(Collider& collider);
    static void Detach(Collider& collider);
    static void SyncIfAuto();
};

// For a run of queries between which no transform moves: syncs once when it begins and
// suspends the per-query sync while it lives. Batches nest.
class QueryBatch {
public:
    QueryBatch();
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;
};

}  // namespace lotmerge::physics
