#pragma once
// The collision world: box, sphere and capsule colliders on 32 layers, and the queries the game
// makes against layer masks (sphere casts, ray casts, sphere overlaps, closest points). No
// dynamics: colliders stand where their owners put them. Changes belong to the main thread;
// queries are const, allocate nothing and may run side by side, but never during a change.
//
// Owners keep the ColliderId that Create returns and push their world pose each frame they
// move (an unchanged pose costs a comparison). A collider carries a UserHandle that every hit
// hands back, so the owner finds its object from a hit. A scene-object collider component:
//     on enable:    _id = world.Create({shape, Pose{pos, rot, lossyScale}, layer, true, false,
//                                       UserHandle::FromPointer(this)});
//     each frame:   world.SetPose(_id, Pose{pos, rot, lossyScale});
//     on disable:   world.Destroy(_id);   (or SetEnabled(_id, false) to keep it)
//
// Hit order, the same for every query: by distance, nearer first; at equal distance by
// collider index (ColliderId::index), lower first. A query that finds more hits than its buffer
// holds keeps the first ones of that order and drops the rest, so a full buffer always holds
// the nearest hits; the return value is the number written.
//
// Casts start inside: a collider that the cast's sphere (or the ray's origin) already touches
// or overlaps at the start is hit at distance 0. Its point is the collider's point nearest to
// the start centre, which is the start centre itself when that lies inside the collider; its
// normal points from that point to the start centre, or, for a centre inside, out through the
// nearest face (sphere and capsule: away from the core; box: the face of least depth).
//
// Casts take any non-zero direction and normalise it; distances are along the unit direction.
// A zero direction or a zero distance finds only the colliders touching the start. Invalid
// queries (non-finite values, negative radius or distance) find nothing. maxDistance may be
// infinite. Touching counts as a hit everywhere. Disabled colliders are never reported.
// Triggers are reported unless the query passes QueryTriggers::Ignore.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/AabbTree.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/Hits.h"
#include "platform/physics/Types.h"

namespace lotmerge::physics {

// Everything a collider is made of.
struct ColliderDesc {
    ColliderShape shape;
    Pose pose;
    std::uint32_t layer = 0;  // 0..31
    bool enabled = true;
    bool isTrigger = false;
    UserHandle user;
};

class CollisionWorld {
public:
    struct Settings {
        // How far (world units) broad-phase bounds reach beyond a collider, so that small
        // moves do not touch the tree.
        float boundsMargin = 0.1f;
    };

    CollisionWorld() : CollisionWorld(Settings{}) {}
    explicit CollisionWorld(const Settings& settings);
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Adds a collider. A bad description (layer outside 0..31, a negative or non-finite size, a
    // non-finite pose) is logged and gives an invalid id.
    ColliderId Create(const ColliderDesc& desc);
    // Removes a collider; false for an id that is not alive.
    bool Destroy(ColliderId id);
    // Removes every collider. Ids handed out before stay invalid.
    void Clear();

    bool IsAlive(ColliderId id) const;
    std::size_t ColliderCount() const { return _aliveCount; }

    // Setters return false, changing nothing, for an id that is not alive or a bad value (which
    // is logged).
    bool SetPose(ColliderId id, const Pose& pose);
    bool SetShape(ColliderId id, const ColliderShape& shape);
    bool SetLayer(ColliderId id, std::uint32_t layer);
    bool SetEnabled(ColliderId id, bool enabled);
    bool SetTrigger(ColliderId id, bool isTrigger);
    bool SetUserHandle(ColliderId id, UserHandle user);

    // The collider as last set; nullptr for an id that is not alive.
    const ColliderDesc* Find(ColliderId id) const;
    // The shape in world space; nullptr for an id that is not alive.
    const WorldShape* FindWorldShape(ColliderId id) const;
    // The tight world bounds.
    std::optional<Aabb> Bounds(ColliderId id) const;

    // Sweeps a sphere from `origin` along `direction` up to `maxDistance`; fills `hits` in the
    // hit order and returns how many it wrote.
    std::size_t SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, std::span<RaycastHit> hits,
                           LayerMask layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide) const;
    // The first hit of a ray, in the hit order; false when there is none.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, LayerMask layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every hit of a ray, in the hit order, as many as `hits` holds.
    std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::span<RaycastHit> hits, LayerMask layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide) const;
    // The colliders touching or overlapping a sphere, ordered by their distance from the centre
    // (0 for those containing it), then by index.
    std::size_t OverlapSphere(const glm::vec3& center, float radius, std::span<OverlapHit> hits,
                              LayerMask layerMask = kAllLayers,
                              QueryTriggers triggers = QueryTriggers::Collide) const;

    // The point of a collider nearest to `point`: `point` itself when it is inside. Works for
    // disabled colliders too; nullopt for an id that is not alive.
    std::optional<glm::vec3> ClosestPoint(ColliderId id, const glm::vec3& point) const;
    // The same on the collider's tight world bounds.
    std::optional<glm::vec3> ClosestPointOnBounds(ColliderId id, const glm::vec3& point) const;

    // Rebuilds the broad phase for the colliders as they stand: call it once a level's map is
    // placed. The tree also rebuilds itself whenever it has doubled since its last build.
    void OptimizeBroadPhase() { _tree.Rebuild(); }

    // The broad phase, for tests and diagnostics.
    const AabbTree& BroadPhase() const { return _tree; }

private:
    struct Record {
        ColliderDesc desc;
        std::uint32_t generation = 0;
        bool alive = false;  // in the broad phase while alive and enabled
    };

    const Record* Get(ColliderId id) const;
    Record* Get(ColliderId id);
    ColliderId IdOf(std::uint32_t index) const {
        return ColliderId{index, _records[index].generation};
    }
    std::uint64_t FilterBits(const Record& r) const;
    // Recomputes the world shape and bounds and tells the broad phase.
    void Refresh(std::uint32_t index);
    std::size_t Cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                     float maxDistance, std::span<RaycastHit> hits, LayerMask layerMask,
                     QueryTriggers triggers) const;

    std::vector<Record> _records;
    std::vector<WorldShape> _shapes;
    std::vector<Aabb> _bounds;
    std::vector<std::uint32_t> _freeIndices;
    std::size_t _aliveCount = 0;
    AabbTree _tree;
};

}  // namespace lotmerge::physics
