/*
 * Stores colliders in parallel arrays that share one slot index (record, world shape, tight
 * bounds) and answers casts and overlaps against them. A new pose or shape is written to the
 * record first; Refresh then recomputes the derived arrays and brings the tree in line, while
 * layer and trigger changes touch just the tree's filter bits. Queries run the other way: the tree
 * proposes slots by bounds and filter, the geometry functions test the exact shape, and hits are
 * sorted into the caller's buffer. An id pairs a slot with a generation, so slots can be reused
 * without old ids resolving to the newcomer.
 */
#include "platform/physics/CollisionWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/log/Log.h"

namespace lotmerge::physics {

namespace {

// Compared with squared lengths, so 1e-24 stands for a length of 1e-12.
constexpr float kTinySqr = 1e-24f;
// Stands in for 1/0 in slab tests; finite, so a zero offset never makes a NaN.
constexpr float kHugeInverse = 1e30f;

// Empty text means the pose is usable. A rotation need not be unit length, since Resolve
// normalises it, and zero or negative scales pass.
std::string PoseProblem(const Pose& pose) {
    if (!geometry::IsFinite(pose.position)) return "position is not finite";
    const glm::quat& q = pose.rotation;
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
        return "rotation is not finite";
    }
    // Must follow the finite test: a NaN dot product compares false here and would slip through.
    if (glm::dot(q, q) <= kTinySqr) return "rotation is zero";
    if (!geometry::IsFinite(pose.scale)) return "scale is not finite";
    return {};
}

std::string LayerProblem(std::uint32_t layer) {
    // FilterBits shifts by the layer, plus 32 for triggers, so layer 31 already reaches bit 63,
    // the top of the word.
    if (layer < kLayerCount) return {};
    return "layer " + std::to_string(layer) + " is outside 0..31";
}

// Strict order by distance, then slot index, which makes the result independent of the order in
// which the tree visits colliders. Of two hits at distance 2 with indices 7 and 3, index 3 comes
// first.
template <typename Hit>
bool Before(const Hit& a, const Hit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider.index < b.collider.index;
}

// Puts a hit into its place in the ordered buffer; when the buffer is full the last one of the
// order falls out. Returns whether the hit was kept.
template <typename Hit>
bool InsertOrdered(std::span<Hit> out, std::size_t& count, const Hit& hit) {
    // A full buffer is assumed to have at least one slot, or out[count - 1] would run off the
    // front; the queries return early for an empty span.
    if (count == out.size()) {
        if (!Before(hit, out[count - 1])) return false;
        // Gives up the last entry, which the shift below overwrites. With 1, 3, 5 in a full
        // buffer, inserting 2 drops 5, moves 3 to the last slot and puts 2 between.
        --count;
    }
    std::size_t i = count;
    while (i > 0 && Before(hit, out[i - 1])) {
        out[i] = out[i - 1];
        --i;
    }
    out[i] = hit;
    ++count;
    return true;
}

// Broad-phase entry of a swept sphere into node bounds: a ray against the bounds grown by the
// radius; infinity for a miss. The origin and radius are folded into per-query offsets, so a
// box costs one multiply-add per face.
struct SweptBoundsEntry {
    glm::vec3 invDir;
    glm::vec3 offsetMin;  // (-radius - origin) * invDir
    glm::vec3 offsetMax;  // (radius - origin) * invDir

    SweptBoundsEntry(const glm::vec3& origin, const glm::vec3& inv, float radius)
        : invDir(inv),
          offsetMin((-glm::vec3(radius) - origin) * inv),
          offsetMax((glm::vec3(radius) - origin) * inv) {}

    float operator()(const Aabb& b) const {
        // Equals (face -/+ radius - origin) * invDir. On an axis with origin 0, radius 1 and
        // direction +1, a box from 5 to 7 gives 4 and 8.
        const glm::vec3 lo = b.min * invDir + offsetMin;
        const glm::vec3 hi = b.max * invDir + offsetMax;
        // A negative direction component swaps the near and far faces, so they are sorted per
        // axis.
        const glm::vec3 tNear = glm::min(lo, hi);
        const glm::vec3 tFar = glm::max(lo, hi);
        // Entry is held at 0 or more: bounds around the origin enter at 0, and bounds wholly
        // behind have a negative exit and miss.
        const float tEnter = std::max(std::max(tNear.x, tNear.y), std::max(tNear.z, 0.0f));
        const float tExit = std::min(std::min(tFar.x, tFar.y), tFar.z);
        return tEnter <= tExit ? tEnter : std::numeric_limits<float>::infinity();
    }
};

// Broad-phase test for overlaps and for casts that do not move. It compares squares to spare a
// root, and equality passes because touching counts as a hit.
struct SphereBoundsTest {
    glm::vec3 center;
    float radiusSqr;

    bool operator()(const Aabb& b) const {
        const glm::vec3 d = center - b.ClosestPoint(center);
        return glm::dot(d, d) <= radiusSqr;
    }
};

}  // namespace

CollisionWorld::CollisionWorld(const Settings& settings) : _tree(settings.boundsMargin) {}

// Null for an index out of range, a free slot or a stale generation: once slot 4 is destroyed at
// generation 0 it holds 1, so the id {4, 0} no longer matches. The pointer refers into _records
// and does not survive a Create that grows the array.
const CollisionWorld::Record* CollisionWorld::Get(ColliderId id) const {
    if (id.index >= _records.size()) return nullptr;
    const Record& r = _records[id.index];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}

CollisionWorld::Record* CollisionWorld::Get(ColliderId id) {
    return const_cast<Record*>(static_cast<const CollisionWorld*>(this)->Get(id));
}

bool CollisionWorld::IsAlive(ColliderId id) const {
    return Get(id) != nullptr;
}

// Solid colliders use the low 32 bits and triggers the high 32. Layer 3 gives bit 3 when solid and
// bit 35 as a trigger, so one mask test covers both layer and trigger choice.
std::uint64_t CollisionWorld::FilterBits(const Record& r) const {
    const std::uint64_t bit = std::uint64_t{1} << r.desc.layer;
    return r.desc.isTrigger ? bit << 32 : bit;
}

// Checks everything before taking a slot, so a rejected description leaves the world unchanged.
ColliderId CollisionWorld::Create(const ColliderDesc& desc) {
    std::string problem = LayerProblem(desc.layer);
    if (problem.empty()) problem = desc.shape.Problem();
    if (problem.empty()) problem = PoseProblem(desc.pose);
    if (!problem.empty()) {
        log::Error("CollisionWorld:: Cannot create a collider: {}", problem);
        return ColliderId{};
    }
    std::uint32_t index;
    if (!_freeIndices.empty()) {
        // A reused slot keeps the generation that Destroy or Clear raised, which sets the new id
        // apart from the old ones.
        index = _freeIndices.back();
        _freeIndices.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_records.size());
        // The three arrays grow together, so an index valid in one is valid in all.
        _records.emplace_back();
        _shapes.emplace_back();
        _bounds.emplace_back();
    }
    Record& r = _records[index];
    r.desc = desc;
    r.alive = true;
    ++_aliveCount;
    // Needs the description in place. The slot has no tree entry yet, so Refresh inserts it if it
    // is enabled.
    Refresh(index);
    return IdOf(index);
}

bool CollisionWorld::Destroy(ColliderId id) {
    Record* r = Get(id);
    if (r == nullptr) return false;
    // A disabled collider has no tree entry to remove.
    if (_tree.Contains(id.index)) _tree.Remove(id.index);
    r->alive = false;
    ++r->generation;
    _freeIndices.push_back(id.index);
    --_aliveCount;
    return true;
}

// Records are kept rather than erased, because their generation counters are what keeps earlier
// ids invalid.
void CollisionWorld::Clear() {
    _tree.Clear();
    // Highest index last, so new colliders get indices from 0 up again.
    _freeIndices.clear();
    // The test runs before the decrement, so the unsigned index stops cleanly at 0. Three records
    // push 2, 1, 0, and Create takes 0 from the back first.
    for (std::size_t i = _records.size(); i-- > 0;) {
        Record& r = _records[i];
        // Slots already free had their generation raised when they were destroyed.
        if (r.alive) ++r.generation;
        r.alive = false;
        _freeIndices.push_back(static_cast<std::uint32_t>(i));
    }
    _aliveCount = 0;
}

void CollisionWorld::Refresh(std::uint32_t index) {
    Record& r = _records[index];
    // Read before the bounds are overwritten, since the tree is told how far the centre moved. For
    // a reused slot this is a leftover value, but that path inserts and ignores it.
    const glm::vec3 oldCentre = _bounds[index].Center();
    _shapes[index] = geometry::Resolve(r.desc.shape, r.desc.pose);
    _bounds[index] = geometry::Bounds(_shapes[index]);
    const bool inTree = _tree.Contains(index);
    // Shape and bounds are recomputed even while disabled, so lookups stay current and SetEnabled
    // can insert without a refresh.
    if (!r.desc.enabled) {
        if (inTree) _tree.Remove(index);
    } else if (!inTree) {
        _tree.Insert(index, _bounds[index], FilterBits(r));
    } else {
        _tree.Update(index, _bounds[index], _bounds[index].Center() - oldCentre);
    }
}

bool CollisionWorld::SetPose(ColliderId id, const Pose& pose) {
    Record* r = Get(id);
    if (r == nullptr) return false;
    // The stored pose was checked when it was accepted, so an equal one needs neither validation
    // nor a tree update.
    if (r->desc.pose == pose) return true;
    if (std::string problem = PoseProblem(pose); !problem.empty()) {
        log::Error("CollisionWorld:: Ignored a pose for collider {}: {}", id.index, problem);
        return false;
    }
    r->desc.pose = pose;
    Refresh(id.index);
    return true;
}

bool CollisionWorld::SetShape(ColliderId id, const ColliderShape& shape) {
    Record* r = Get(id);
    if (r == nullptr) return false;
    if (std::string problem = shape.Problem(); !problem.empty()) {
        log::Error("CollisionWorld:: Ignored a shape for collider {}: {}", id.index, problem);
        return false;
    }
    r->desc.shape = shape;
    Refresh(id.index);
    return true;
}

bool CollisionWorld::SetLayer(ColliderId id, std::uint32_t layer) {
    Record* r = Get(id);
    if (r == nullptr) return false;
    if (std::string problem = LayerProblem(layer); !problem.empty()) {
        log::Error("CollisionWorld:: Ignored a layer for collider {}: {}", id.index, problem);
        return false;
    }
    r->desc.layer = layer;
    // The layer does not affect the bounds, so the filter bits are enough. A disabled collider
    // gets its new bits when it is next inserted.
    if (_tree.Contains(id.index)) _tree.SetFilterBits(id.index, FilterBits(*r));
    return true;
}

bool CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
    Record* r = Get(id);
    if (r == nullptr) return false;
    // Guards the tree as well as saving work: past this line the state really flips, so Insert
    // meets an absent entry and Remove a present one.
    if (r->desc.enabled == enabled) return true;
    r->desc.enabled = enabled;
    if (enabled) {
        _tree.Insert(id.index, _bounds[id.index], FilterBits(*r));
    } else {
        _tree.Remove(id.index);
    }
    return true;
}

bool CollisionWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Record* r = Get(id);
    if (r == nullptr) return false;
    r->desc.isTrigger = isTrigger;
    if (_tree.Contains(id.index)) _tree.SetFilterBits(id.index, FilterBits(*r));
    return true;
}

bool CollisionWorld::SetUserHandle(ColliderId id, UserHandle user) {
    Record* r = Get(id);
    if (r == nullptr) return false;
    // Queries read the handle from the record when they write a hit, so the tree needs no update.
    r->desc.user = user;
    return true;
}

// The pointer refers into _records; a later Create may move the array, so it should not be kept.
const ColliderDesc* CollisionWorld::Find(ColliderId id) const {
    const Record* r = Get(id);
    return r == nullptr ? nullptr : &r->desc;
}

const WorldShape* CollisionWorld::FindWorldShape(ColliderId id) const {
    return Get(id) == nullptr ? nullptr : &_shapes[id.index];
}

std::optional<Aabb> CollisionWorld::Bounds(ColliderId id) const {
    if (Get(id) == nullptr) return std::nullopt;
    return _bounds[id.index];
}

// Shared path of the sphere and ray casts; a ray is a sphere of radius 0.
std::size_t CollisionWorld::Cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                 float maxDistance, std::span<RaycastHit> hits, LayerMask layerMask,
                                 QueryTriggers triggers) const {
    if (hits.empty() || layerMask == 0) return 0;
    if (!geometry::IsFinite(origin) || !geometry::IsFinite(direction) || !std::isfinite(radius) ||
        radius < 0.0f || std::isnan(maxDistance) || maxDistance < 0.0f) {
        return 0;
    }
    // Repeats the mask in the trigger half when triggers count: mask 0x5 becomes 0x500000005, or
    // stays 0x5 when they are ignored.
    const std::uint64_t filter =
        std::uint64_t{layerMask} |
        (triggers == QueryTriggers::Collide ? std::uint64_t{layerMask} << 32 : 0);

    const float len2 = glm::dot(direction, direction);
    const bool moves = len2 > kTinySqr && maxDistance > 0.0f;
    // Normalised even when maxDistance is 0, because Sweep may still use the direction to choose
    // the normal of a start contact.
    const glm::vec3 dir = len2 > kTinySqr ? glm::normalize(direction) : glm::vec3(0.0f);
    const float reach = moves ? maxDistance : 0.0f;

    std::size_t count = 0;
    // Once the buffer is full, nothing beyond its last hit can get in.
    float limit = reach;
    auto visit = [&](std::uint32_t index) {
        ShapeHit sh;
        if (!geometry::Sweep(_shapes[index], origin, dir, radius, reach, sh)) return;
        // Equal distances go on to InsertOrdered, where a lower index can still win: with the last
        // hit at 4 from index 9, one at 4 from index 2 replaces it.
        if (sh.distance > limit) return;
        const RaycastHit hit{IdOf(index), _records[index].desc.user, sh.point, sh.normal,
                             sh.distance};
        if (InsertOrdered(hits, count, hit) && count == hits.size()) {
            limit = hits[count - 1].distance;
        }
    };
    if (moves) {
        glm::vec3 inv;
        for (int i = 0; i < 3; ++i) {
            inv[i] = dir[i] != 0.0f ? 1.0f / dir[i] : kHugeInverse;
        }
        _tree.QueryOrdered(filter, SweptBoundsEntry{origin, inv, radius}, limit, visit);
    } else {
        // Without movement, a plain overlap test finds the candidates, and the same visitor
        // records those touching the start.
        _tree.Query(filter, SphereBoundsTest{origin, radius * radius}, visit);
    }
    return count;
}

std::size_t CollisionWorld::SphereCast(const glm::vec3& origin, float radius,
                                       const glm::vec3& direction, float maxDistance,
                                       std::span<RaycastHit> hits, LayerMask layerMask,
                                       QueryTriggers triggers) const {
    return Cast(origin, radius, direction, maxDistance, hits, layerMask, triggers);
}

bool CollisionWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             RaycastHit& hit, LayerMask layerMask, QueryTriggers triggers) const {
    // Treats the caller's hit as a buffer of one, so the nearest hit remains in it; on a miss it
    // is left untouched.
    return Cast(origin, 0.0f, direction, maxDistance, std::span<RaycastHit>(&hit, 1), layerMask,
                triggers) == 1;
}

std::size_t CollisionWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance, std::span<RaycastHit> hits,
                                       LayerMask layerMask, QueryTriggers triggers) const {
    return Cast(origin, 0.0f, direction, maxDistance, hits, layerMask, triggers);
}

std::size_t CollisionWorld::OverlapSphere(const glm::vec3& center, float radius,
                                          std::span<OverlapHit> hits, LayerMask layerMask,
                                          QueryTriggers triggers) const {
    if (hits.empty() || layerMask == 0) return 0;
    if (!geometry::IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) return 0;
    const std::uint64_t filter =
        std::uint64_t{layerMask} |
        (triggers == QueryTriggers::Collide ? std::uint64_t{layerMask} << 32 : 0);
    std::size_t count = 0;
    _tree.Query(filter, SphereBoundsTest{center, radius * radius}, [&](std::uint32_t index) {
        float separation = 0.0f;
        if (!geometry::OverlapSphere(_shapes[index], center, radius, separation)) return;
        // The result can be ignored: a full buffer drops its farthest entry or refuses the new
        // one.
        InsertOrdered(hits, count, OverlapHit{IdOf(index), _records[index].desc.user, separation});
    });
    return count;
}

std::optional<glm::vec3> CollisionWorld::ClosestPoint(ColliderId id, const glm::vec3& point) const {
    if (Get(id) == nullptr) return std::nullopt;
    return geometry::ClosestPoint(_shapes[id.index], point);
}

std::optional<glm::vec3> CollisionWorld::ClosestPointOnBounds(ColliderId id,
                                                              const glm::vec3& point) const {
    if (Get(id) == nullptr) return std::nullopt;
    return _bounds[id.index].ClosestPoint(point);
}

}  // namespace lotmerge::physics
