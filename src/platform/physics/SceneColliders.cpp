/*
 * Ties collider components on scene objects to one shared collision world. Enabling a component
 * creates its world collider and enters it in two registries: a dense list that syncs walk, and a
 * table by id index that turns hits back into components. Each component keeps the local values of
 * its whole parent chain as of its last push, so a sync sends only what differs. Queries made
 * through Physics sync first, unless auto sync is off or a batch is open, and then forward to the
 * world.
 */
#include "platform/physics/SceneColliders.h"

#include <cstring>

#include "platform/log/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace lotmerge::physics {

namespace {

// The two registries change together in Attach and Detach. For each entry, active[i]->_activeIndex
// == i holds, which lets Detach remove a collider without searching.
struct PhysicsState {
    CollisionWorld world;
    std::vector<Collider*> active;   // enabled scene colliders, in no particular order
    std::vector<Collider*> byIndex;  // by ColliderId::index; null where no scene collider is
    bool autoSync = true;
    // A count rather than a flag, so that the end of an inner batch does not resume syncing while
    // an outer one is still open.
    int batches = 0;  // open QueryBatch scopes
    // The transform and hierarchy generations the last full sync started from: while both
    // hold, every collider is still where it was pushed.
    bool synced = false;
    std::uint64_t syncedTransforms = 0;
    std::uint64_t syncedHierarchy = 0;
};

// Never destroyed: colliders of scenes that die during static destruction still find it.
PhysicsState& State() {
    static PhysicsState* state = new PhysicsState();
    return *state;
}

// Bitwise, so a non-finite value compares equal to itself and is not pushed (and refused,
// and logged) again every sync.
template <typename T>
bool SameBits(const T& a, const T& b) {
    // T must have no padding bytes, since they would be compared too. 0.0 and -0.0 count as
    // different here, which costs only a needless push.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// ---- Collider ----

void Collider::ReadFields(scene::FieldReader& fields) {
    fields.Read("center", _center);
    fields.Read("isTrigger", _isTrigger);
}

void Collider::OnEnable() {
    CreateInWorld();
}

// Runs on enable and again from RefreshShape after a refusal. A refused collider keeps an invalid
// _id and is never attached, so syncing and OnDisable pass over it.
void Collider::CreateInWorld() {
    _layer = Object().Layer();
    TakeSnapshot();
    ColliderDesc desc;
    desc.shape = Shape();
    desc.pose = WorldPose();
    desc.layer = static_cast<std::uint32_t>(_layer);
    desc.isTrigger = _isTrigger;
    desc.user = UserHandle::FromPointer(this);
    _id = Physics::World().Create(desc);
    if (!_id.IsValid()) {
        // The world has logged what is wrong with the shape or pose.
        log::Error("{}:: no collider for '{}'", TypeName(), Object().Path());
        return;
    }
    // Must follow the assignment of _id, because Attach files the collider under _id.index.
    Physics::Attach(*this);
}

void Collider::OnDisable() {
    if (!_id.IsValid()) return;
    // Detach comes before the id is reset, since it finds the table slot through _id.index.
    Physics::Detach(*this);
    Physics::World().Destroy(_id);
    _id = ColliderId{};
    _chain.clear();
}

void Collider::SetCenter(glm::vec3 center) {
    _center = center;
    RefreshShape();
}

// Without a world collider only the field changes; CreateInWorld hands it over when one is made.
void Collider::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    if (_id.IsValid()) Physics::World().SetTrigger(_id, isTrigger);
}

// Replaces only the shape of a live collider and leaves its pose to the next sync. A component
// that is enabled but was refused earlier goes through full creation instead, with its current
// layer and pose.
void Collider::RefreshShape() {
    if (_id.IsValid())
        Physics::World().SetShape(_id, Shape());
    else if (IsActiveAndEnabled())
        CreateInWorld();  // refused before: the new shape may be sound
}

// Syncs this one collider rather than the whole world. It checks the auto-sync setting but not the
// batch count, so a moved collider is pushed even inside a QueryBatch.
std::optional<Aabb> Collider::Bounds() {
    if (!_id.IsValid()) return std::nullopt;
    if (Physics::AutoSyncTransforms()) SyncTransform();
    return Physics::World().Bounds(_id);
}

std::optional<glm::vec3> Collider::ClosestPoint(glm::vec3 point) {
    if (!_id.IsValid()) return std::nullopt;
    if (Physics::AutoSyncTransforms()) SyncTransform();
    return Physics::World().ClosestPoint(_id, point);
}

std::optional<glm::vec3> Collider::ClosestPointOnBounds(glm::vec3 point) {
    if (!_id.IsValid()) return std::nullopt;
    if (Physics::AutoSyncTransforms()) SyncTransform();
    return Physics::World().ClosestPointOnBounds(_id, point);
}

// Layer and pose are tested separately, so a layer change alone does not recompute the pose. A
// transform that moved and returned to the same local values since the last push causes no push.
bool Collider::SyncTransform() {
    if (!_id.IsValid()) return false;
    bool pushed = false;
    const int layer = Object().Layer();
    if (layer != _layer) {
        _layer = layer;
        Physics::World().SetLayer(_id, static_cast<std::uint32_t>(layer));
        pushed = true;
    }
    if (!ChainUnchanged()) {
        TakeSnapshot();
        Physics::World().SetPose(_id, WorldPose());
        pushed = true;
    }
    return pushed;
}

// Equal local values all the way up mean an equal world pose, whatever happened in between.
bool Collider::ChainUnchanged() const {
    std::size_t i = 0;
    for (const scene::Transform* t = &GetTransform(); t; t = t->Parent(), ++i) {
        // The chain has grown: with 2 links stored and 3 levels now, the walk arrives here with i
        // == 2 and stops before reading past the end.
        if (i == _chain.size()) return false;
        const Link& link = _chain[i];
        // The stored pointer is only compared, never dereferenced, so a link to a transform that
        // has since been destroyed does no harm here.
        if (link.transform != t || !SameBits(link.localPosition, t->LocalPosition()) ||
            !SameBits(link.localRotation, t->LocalRotation()) ||
            !SameBits(link.localScale, t->LocalScale()))
            return false;
    }
    // Catches a chain that got shorter: with 3 links stored and 2 levels now, the loop ends with i
    // == 2.
    return i == _chain.size();
}

void Collider::TakeSnapshot() {
    // clear() keeps the vector's capacity, so a new snapshot of the same depth does not allocate.
    _chain.clear();
    for (const scene::Transform* t = &GetTransform(); t; t = t->Parent())
        _chain.push_back({t, t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
}

Pose Collider::WorldPose() const {
    const scene::Transform& t = GetTransform();
    return Pose{t.Position(), t.Rotation(), t.LossyScale()};
}

// ---- shapes ----

void BoxCollider::SetSize(glm::vec3 size) {
    _size = size;
    RefreshShape();
}

ColliderShape BoxCollider::Shape() const {
    // The authored size is a full edge length, while the shape takes half extents: a size of (2,
    // 1, 4) becomes (1, 0.5, 2).
    return ColliderShape::Box(_size * 0.5f, _center);
}

void BoxCollider::ReadFields(scene::FieldReader& fields) {
    Collider::ReadFields(fields);
    if (fields.Read("size", _size) && (_size.x < 0.0f || _size.y < 0.0f || _size.z < 0.0f))
        fields.Fail("size", "must not be negative");
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    RefreshShape();
}

ColliderShape SphereCollider::Shape() const {
    return ColliderShape::Sphere(_radius, _center);
}

void SphereCollider::ReadFields(scene::FieldReader& fields) {
    Collider::ReadFields(fields);
    if (fields.Read("radius", _radius) && _radius < 0.0f)
        fields.Fail("radius", "must not be negative");
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    RefreshShape();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    RefreshShape();
}

void CapsuleCollider::SetDirection(Axis axis) {
    _axis = axis;
    RefreshShape();
}

ColliderShape CapsuleCollider::Shape() const {
    return ColliderShape::Capsule(_radius, _height, _axis, _center);
}

void CapsuleCollider::ReadFields(scene::FieldReader& fields) {
    Collider::ReadFields(fields);
    if (fields.Read("radius", _radius) && _radius < 0.0f)
        fields.Fail("radius", "must not be negative");
    if (fields.Read("height", _height) && _height < 0.0f)
        fields.Fail("height", "must not be negative");
    fields.ReadEnum("axis", _axis, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
}

// ---- Physics ----

CollisionWorld& Physics::World() {
    return State().world;
}

void Physics::SyncTransforms() {
    PhysicsState& s = State();
    // Both generations are read before the walk and stored after it. If a transform changes during
    // the walk, say from generation 7 to 8, the stored 7 no longer matches and the next call walks
    // again.
    const std::uint64_t transforms = scene::Transform::ChangeGeneration();
    const std::uint64_t hierarchy = scene::SceneObject::HierarchyGeneration();
    // A collider enabled since the last sync does not need the walk, because CreateInWorld already
    // used its current pose and layer.
    if (s.synced && transforms == s.syncedTransforms && hierarchy == s.syncedHierarchy) return;
    for (Collider* c : s.active)
        c->SyncTransform();
    s.synced = true;
    s.syncedTransforms = transforms;
    s.syncedHierarchy = hierarchy;
}

bool Physics::AutoSyncTransforms() {
    return State().autoSync;
}

void Physics::SetAutoSyncTransforms(bool enabled) {
    State().autoSync = enabled;
}

void Physics::SyncIfAuto() {
    if (State().autoSync && State().batches == 0) SyncTransforms();
}

QueryBatch::QueryBatch() {
    // Must come before the increment, or SyncIfAuto would see an open batch and skip the sync. A
    // nested batch therefore does not sync, and neither does one begun with auto sync off.
    Physics::SyncIfAuto();
    ++State().batches;
}

QueryBatch::~QueryBatch() {
    // Closing the last batch does not sync by itself; the next query does.
    --State().batches;
}

std::size_t Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                float maxDistance, std::span<RaycastHit> hits, LayerMask layerMask,
                                QueryTriggers triggers) {
    SyncIfAuto();
    return World().SphereCast(origin, radius, direction, maxDistance, hits, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, LayerMask layerMask, QueryTriggers triggers) {
    SyncIfAuto();
    return World().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::size_t Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, std::span<RaycastHit> hits, LayerMask layerMask,
                                QueryTriggers triggers) {
    SyncIfAuto();
    return World().RaycastAll(origin, direction, maxDistance, hits, layerMask, triggers);
}

std::size_t Physics::OverlapSphere(const glm::vec3& center, float radius,
                                   std::span<OverlapHit> hits, LayerMask layerMask,
                                   QueryTriggers triggers) {
    SyncIfAuto();
    return World().OverlapSphere(center, radius, hits, layerMask, triggers);
}

// Ids from outside may be stale or belong to colliders made directly on the world, so the index is
// checked against the table's size first.
Collider* Physics::ColliderOf(ColliderId id) {
    const PhysicsState& s = State();
    if (!id.IsValid() || id.index >= s.byIndex.size()) return nullptr;
    Collider* c = s.byIndex[id.index];
    // Compares the generation as well as the index: if slot 5 now holds generation 2, an old id
    // with index 5 and generation 1 gives nullptr.
    return c && c->_id == id ? c : nullptr;
}

std::size_t Physics::SceneColliderCount() {
    return State().active.size();
}

void Physics::Attach(Collider& collider) {
    PhysicsState& s = State();
    collider._activeIndex = s.active.size();
    s.active.push_back(&collider);
    const std::uint32_t index = collider._id.index;
    // Grows the table just far enough and fills the gap with null: index 7 in a table of 3 makes
    // it 8 long, with slots 3 to 6 empty.
    if (index >= s.byIndex.size()) s.byIndex.resize(index + 1, nullptr);
    s.byIndex[index] = &collider;
}

void Physics::Detach(Collider& collider) {
    PhysicsState& s = State();
    const std::size_t i = collider._activeIndex;
    if (i < s.active.size() && s.active[i] == &collider) {
        // Fills the gap with the last entry and corrects that entry's index, so removal takes
        // constant time but changes the order. If the collider is itself the last, it is assigned
        // to itself and then popped.
        s.active[i] = s.active.back();
        s.active[i]->_activeIndex = i;
        s.active.pop_back();
    }
    const std::uint32_t index = collider._id.index;
    if (index < s.byIndex.size() && s.byIndex[index] == &collider) s.byIndex[index] = nullptr;
}

}  // namespace lotmerge::physics
