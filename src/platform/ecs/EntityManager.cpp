/*
 * Keeps entities as reusable index slots with versions, their components in one pool per type, and
 * a component mask per index saying which pools hold the entity. Structural operations update
 * pool, mask and packed group together, in that order when adding; when removing, the entity
 * leaves the group first. They refuse to run while a query iterates. Queries start from a driver,
 * the smallest required pool, and test masks against it, skipping the test for a prefix known to
 * be packed. The layout stamps shared between pools and queries tell a query whether its
 * remembered prefix or emptiness still applies.
 */
#include "platform/ecs/EntityManager.h"

#include <algorithm>
#include <cstring>

#include "platform/ecs/Archetype.h"

namespace lotmerge::ecs {

// Sorts and drops duplicates, so {5, 2, 5} becomes {2, 5}. CreateEntity adds to a pool once per
// listed type without asking the mask first, and so depends on the types being unique.
Archetype::Archetype(std::vector<ComponentTypeId> types) : _types(std::move(types)), _valid(true) {
    std::sort(_types.begin(), _types.end());
    _types.erase(std::unique(_types.begin(), _types.end()), _types.end());
    for (ComponentTypeId id : _types)
        _mask.Set(id);
}

EntityManager::EntityManager() {
    // Index 0 is never handed out, so a zeroed handle is never a live entity.
    _slots.emplace_back();
    // _masks grows in step with _slots, so one index is valid in both.
    _masks.emplace_back();
}

EntityManager::~EntityManager() = default;

void EntityManager::ThrowIterating(const char* op) {
    throw InvalidOperationError(std::string("EntityManager:: ") + op +
                                " during a query's iteration; record it into a command buffer");
}

// Once this returns, _pools[id] can be dereferenced: a mask bit is set only after the pool for
// that type has been made.
void EntityManager::RequireComponent(Entity e, ComponentTypeId id) const {
    if (!Exists(e))
        throw InvalidOperationError("EntityManager:: entity (" + std::to_string(e.Index) + ", " +
                                    std::to_string(e.Version) + ") does not exist");
    if (!_masks[e.Index].Test(id))
        throw InvalidOperationError("EntityManager:: entity (" + std::to_string(e.Index) + ", " +
                                    std::to_string(e.Version) + ") has no " +
                                    std::string(TypeRegistry::Get(id).Name));
}

PoolBase& EntityManager::CreatePool(ComponentTypeId id) {
    // Ids below the new one may stay null here, which PoolIfAny reports as no pool. Growing the
    // vector moves only the owning pointers, so pool addresses held by queries and groups stay
    // valid.
    if (id >= _pools.size()) _pools.resize(id + 1);
    auto& p = _pools[id];
    if (!p) {
        const ComponentTypeInfo& info = TypeRegistry::Get(id);
        p = info.MakePool();
        // The stamp array is a fixed member of a manager that cannot be copied, so this address
        // holds as long as the manager does.
        p->KeepStampAt(&_layoutStamps[id]);
        if (info.IsCleanup) _cleanupTypes.Set(id);
    }
    return *p;
}

Entity EntityManager::Allocate() {
    RequireNotIterating("CreateEntity");
    std::uint32_t index;
    if (!_free.empty()) {
        // The index freed last is reused first. Its version was already raised in Release: if (7,
        // 1) was released, the next entity there is (7, 2), and Exists rejects the old handle.
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        _masks.emplace_back();
    }
    _slots[index].alive = true;
    ++_liveCount;
    ++_structuralVersion;
    return {index, _slots[index].version};
}

Entity EntityManager::CreateEntity() {
    return Allocate();
}

Entity EntityManager::CreateEntity(const Archetype& archetype) {
    const Entity e = Allocate();
    // This reference survives the loop because making or filling a pool never resizes _masks.
    ComponentMask& mask = _masks[e.Index];
    for (ComponentTypeId id : archetype.Types()) {
        PoolOf(id).Add(e, nullptr);
        mask.Set(id);
    }
    // Joining once all are in lands where joining after the last owned add would.
    if (!_groups.empty()) [[unlikely]]
        for (ComponentTypeId id : archetype.Types())
            AfterAdd(*_pools[id], e);
    return e;
}

// Touches no pool. The caller must have taken the entity out of its pools already, because
// clearing the mask loses the record of which ones held it.
void EntityManager::Release(Entity e) {
    Slot& slot = _slots[e.Index];
    slot.alive = false;
    slot.destroyed = false;
    _masks[e.Index].Clear();
    // Skip version 0: it marks deferred handles of command buffers.
    if (++slot.version == 0) slot.version = 1;
    _free.push_back(e.Index);
    --_liveCount;
}

// A dead handle returns before the iteration check, so destroying one is a no-op even inside a
// query.
void EntityManager::DestroyEntity(Entity e) {
    if (!Exists(e)) return;
    RequireNotIterating("DestroyEntity");
    ++_structuralVersion;
    ComponentMask& mask = _masks[e.Index];
    // Without clean-up components the whole mask goes at release; with some, the mask keeps them.
    const bool heldByCleanup = mask.Intersects(_cleanupTypes);
    const bool grouped = !_groups.empty();
    mask.ForEachSet([&](ComponentTypeId id) {
        if (heldByCleanup && _cleanupTypes.Test(id)) return;
        PoolBase& pool = *_pools[id];
        if (grouped) [[unlikely]]
            BeforeRemove(pool, e.Index);
        pool.Remove(e.Index);
        if (heldByCleanup) mask.Reset(id);
    });
    if (heldByCleanup) {
        // The slot stays alive with the same version and its index is not freed, so the handle
        // still works for removing the clean-up components. RemoveUnchecked and RemoveFromEach
        // read this flag to finish the release.
        _slots[e.Index].destroyed = true;
        return;
    }
    Release(e);
}

bool EntityManager::AddComponent(Entity e, ComponentTypeId id, const void* value) {
    if (!Exists(e))
        throw InvalidOperationError("EntityManager:: AddComponent " +
                                    std::string(TypeRegistry::Get(id).Name) + " on entity (" +
                                    std::to_string(e.Index) + ", " + std::to_string(e.Version) +
                                    ") that does not exist");
    ComponentMask& mask = _masks[e.Index];
    // Tested before the iteration check, so adding a component that is already there returns false
    // during a query instead of throwing.
    if (mask.Test(id)) return false;
    RequireNotIterating("AddComponent");
    PoolBase& pool = PoolOf(id);
    pool.Add(e, value);
    // Must come before AfterAdd, which reads the mask to decide whether the entity now has every
    // type its group owns.
    mask.Set(id);
    AfterAdd(pool, e);
    ++_structuralVersion;
    return true;
}

// Overwrites a value in place: no iteration check and no new structural version, so it can be
// called inside a query.
void EntityManager::SetComponent(Entity e, ComponentTypeId id, const void* value) {
    RequireComponent(e, id);
    _pools[id]->Set(e.Index, value);
}

void* EntityManager::GetComponentRaw(Entity e, ComponentTypeId id) {
    RequireComponent(e, id);
    return _pools[id]->Get(e.Index);
}

bool EntityManager::RemoveComponent(Entity e, ComponentTypeId id) {
    if (!Exists(e)) return false;
    ComponentMask& mask = _masks[e.Index];
    if (!mask.Test(id)) return false;
    // Does the iteration check, and may release the entity too if it was destroyed and this was
    // its last clean-up component.
    RemoveUnchecked(e, id);
    return true;
}

// Callers clear the removed bit first. With clean-up types A and B, removing A leaves the B bit
// and the entity stays; removing B then releases it.
void EntityManager::ReleaseIfOnlyCleanupLeft(Entity e) {
    // A destroyed entity goes for good with its last clean-up component.
    if (!_masks[e.Index].Intersects(_cleanupTypes)) Release(e);
}

std::vector<Entity> EntityManager::GetAllEntities() const {
    std::vector<Entity> out;
    out.reserve(_liveCount);
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].alive) out.push_back({i, _slots[i].version});
    return out;
}

// Groups are matched on required types alone, so queries differing only in their filters share
// one. A pool belongs to at most one group: with {A, B} packed, a request for {B, C} gets null and
// that query runs ungrouped.
PackedGroup* EntityManager::PackedGroupFor(const QueryDesc& desc) {
    if (desc.AllTypes.empty()) return nullptr;
    for (const auto& g : _groups)
        if (g->Owned() == desc.AllMask) return g.get();
    std::vector<PoolBase*> pools;
    for (ComponentTypeId id : desc.AllTypes) {
        PoolBase& p = PoolOf(id);
        if (p.Group()) return nullptr;
        pools.push_back(&p);
    }
    // Only building a group reorders pools, so finding an existing one above is allowed during
    // iteration.
    RequireNotIterating("packing a hot query");
    auto& group = *_groups.emplace_back(std::make_unique<PackedGroup>(desc.AllMask, pools));
    for (PoolBase* p : pools)
        p->SetGroup(&group);
    // Enter the current matches in the order of the smallest pool. Entering swaps only with
    // slots already visited, so the walk sees every entity once.
    const PoolBase* smallest = *std::min_element(
        pools.begin(), pools.end(), [](auto* a, auto* b) { return a->Size() < b->Size(); });
    for (std::size_t i = 0; i < smallest->Size(); ++i) {
        const Entity e = smallest->Entities()[i];
        if (_masks[e.Index].ContainsAll(desc.AllMask)) group.Enter(e);
    }
    ++_structuralVersion;
    return &group;
}

// ---- queries ----

EntityQuery::EntityQuery(EntityManager* em, QueryDesc desc) : _em(em), _desc(std::move(desc)) {
    if (!_em) return;
    // Points into the manager's own array, so the manager must outlive the query.
    _stamps = _em->LayoutStamps();
    for (std::size_t t = 0; t < _desc.AllTypes.size() && t < kKnownPools; ++t) {
        _known[t] = &_em->PoolOf(_desc.AllTypes[t]);
        // Required types go in first, so _watched[t] is AllTypes[t]; CachedPackedPrefix relies on
        // that. Filter types follow.
        _watched[_watchedCount++] = _desc.AllTypes[t];
    }
    ComponentMask filters = _desc.NoneMask;
    filters |= _desc.AnyMask;
    bool fits = true;
    filters.ForEachSet([&](ComponentTypeId id) {
        if (_filterPoolCount == kKnownFilterPools) {
            fits = false;
            return;
        }
        _em->PoolOf(id);
        _watched[_watchedCount++] = id;
        ++_filterPoolCount;
    });
    // The emptiness answer may be kept only if every pool that can change it is watched. Too many
    // required or filter types leave some unwatched, and with nothing required the answer depends
    // on which entities are alive, which no pool's stamp records.
    _emptyCacheable = fits && !_desc.AllTypes.empty() && _desc.AllTypes.size() <= kKnownPools;
    if (_desc.IsHot) _group = _em->PackedGroupFor(_desc);
}

// May be null for a type past the known ones whose pool was never made; FindDriver takes that as
// empty.
const PoolBase* EntityQuery::Required(std::size_t t) const {
    return t < kKnownPools ? _known[t] : _em->PoolIfAny(_desc.AllTypes[t]);
}

namespace {
// Length of the common prefix of two entity arrays; memcmp runs first over whole blocks.
std::uint32_t CommonPrefix(const Entity* a, const Entity* b, std::uint32_t n) {
    constexpr std::uint32_t kBlock = 256;
    std::uint32_t i = 0;
    // With n = 600 and the first difference at 300, block 0-255 matches, the next block does not,
    // and the loop below steps from 256 to 300. It also covers a tail shorter than a block.
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(Entity)) == 0)
        i += kBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}
}  // namespace

// Valid only for up to kKnownPools required types, which PackedPrefix checks before calling.
std::uint32_t EntityQuery::CachedPackedPrefix(const PoolBase* driver) const {
    bool same = _prefixDriver == driver;
    for (std::size_t t = 0, types = _desc.AllTypes.size(); same && t < types; ++t)
        same = _stamps[_watched[t]] == _prefixStamps[t];
    return same ? _prefix : FindPackedPrefix(driver);
}

std::uint32_t EntityQuery::FindPackedPrefix(const PoolBase* driver) const {
    auto n = static_cast<std::uint32_t>(driver->Size());
    for (std::size_t t = 0; t < _desc.AllTypes.size(); ++t) {
        const PoolBase* p = _known[t];
        _prefixStamps[t] = p->LayoutStamp();
        // Each pool can only shorten the prefix. For a driver holding 5, 7, 9, a pool with 5, 7,
        // 2, 9 cuts it to 2, and one starting 5, 3 cuts it to 1.
        if (p != driver)
            n = CommonPrefix(driver->Entities(), p->Entities(),
                             std::min(n, static_cast<std::uint32_t>(p->Size())));
    }
    _prefixDriver = driver;
    _prefix = n;
    return n;
}

// A match must be in every required pool, so the smallest bounds the walk: sizes 500, 20 and 300
// give the pool of 20. Null has two meanings: with `empty` set nothing can match, without it
// nothing is required and callers must scan by index.
const PoolBase* EntityQuery::FindDriver(bool& empty) const {
    const PoolBase* driver = nullptr;
    empty = false;
    for (std::size_t t = 0, types = _desc.AllTypes.size(); t < types; ++t) {
        const PoolBase* p = Required(t);
        if (!p || p->Size() == 0) {
            empty = true;
            return nullptr;
        }
        if (!driver || p->Size() < driver->Size()) driver = p;
    }
    return driver;
}

bool EntityQuery::EmptyStampsHold() const {
    for (std::size_t k = 0; k < _watchedCount; ++k)
        if (_stamps[_watched[k]] != _emptyStamps[k]) return false;
    return true;
}

void EntityQuery::KeepEmptyStamps(bool empty) const {
    for (std::size_t k = 0; k < _watchedCount; ++k)
        _emptyStamps[k] = _stamps[_watched[k]];
    _emptyKnown = true;
    _empty = empty;
}

bool EntityQuery::IsEmpty() const {
    if (_emptyCacheable) {
        if (_emptyKnown && EmptyStampsHold()) return _empty;
        bool empty = false;
        const PoolBase* driver = FindDriver(empty);
        if (!empty) {
            empty = true;
            const Entity* entities = driver->Entities();
            // Stops at the first match, which turns `empty` false.
            for (std::size_t i = 0, n = driver->Size(); i < n && empty; ++i)
                empty = !_desc.Matches(_em->MaskAt(entities[i].Index));
        }
        KeepEmptyStamps(empty);
        return empty;
    }
    bool empty = false;
    const PoolBase* driver = FindDriver(empty);
    if (empty) return true;
    // Group members have all required types, so without filters the size alone answers.
    if (_group && !Filtered()) return _group->Size() == 0;
    if (driver) {
        const Entity* entities = driver->Entities();
        for (std::size_t i = 0, n = driver->Size(); i < n; ++i)
            if (_desc.Matches(_em->MaskAt(entities[i].Index))) return false;
        return true;
    }
    // The alive test is needed because a released slot has a cleared mask, which a query with only
    // excluded types would accept.
    for (std::uint32_t i = 0, cap = _em->IndexCapacity(); i < cap; ++i)
        if (_em->AliveAt(i) && _desc.Matches(_em->MaskAt(i))) return false;
    return true;
}

int EntityQuery::CalculateEntityCount() const {
    int n = 0;
    VisitMatches([&](Entity, std::uint32_t, const PoolBase*) { ++n; });
    return n;
}

std::vector<Entity> EntityQuery::ToEntityArray() const {
    std::vector<Entity> out;
    AppendMatches(out);
    return out;
}

// Adds to what `out` already holds and never clears it.
void EntityQuery::AppendMatches(std::vector<Entity>& out) const {
    bool empty = false;
    const PoolBase* driver = FindDriver(empty);
    if (empty) return;
    if (!driver) {
        VisitMatches([&](Entity e, std::uint32_t, const PoolBase*) { out.push_back(e); });
        return;
    }
    const Entity* entities = _group ? _group->Entities() : driver->Entities();
    const std::uint32_t n = _group ? _group->Size() : static_cast<std::uint32_t>(driver->Size());
    // n is an upper bound. At least doubling keeps repeated appends from reallocating each time:
    // size 90, capacity 100 and n = 20 need 110, so 200 is reserved.
    if (out.size() + n > out.capacity()) out.reserve(std::max(out.size() + n, out.capacity() * 2));
    // The packed prefix matches whole; the rest is asked entity by entity.
    const std::uint32_t packed = Filtered() ? 0 : PackedPrefix(driver);
    for (std::uint32_t i = 0; i < packed; ++i)
        out.push_back(entities[i]);
    // For a group without filters packed equals n and this loop does nothing; with filters packed
    // is 0 and each entity is tested.
    for (std::uint32_t i = packed; i < n; ++i) {
        const Entity e = entities[i];
        if (_desc.Matches(_em->MaskAt(e.Index))) out.push_back(e);
    }
}

bool EntityQuery::Matches(Entity e) const {
    return _em->Exists(e) && _desc.Matches(_em->MaskOf(e));
}

bool EntityQuery::TryGetSingletonEntity(Entity& out) const {
    int n = 0;
    Entity found;
    VisitMatches([&](Entity e, std::uint32_t, const PoolBase*) {
        if (n++ == 0) found = e;
    });
    // `out` is left untouched unless exactly one entity matches.
    if (n != 1) return false;
    out = found;
    return true;
}

Entity EntityQuery::GetSingletonEntity() const {
    Entity e;
    // The count in the message comes from a second walk, paid only on failure.
    if (!TryGetSingletonEntity(e))
        throw InvalidOperationError("EntityQuery:: expected exactly one matching entity, found " +
                                    std::to_string(CalculateEntityCount()));
    return e;
}

}  // namespace lotmerge::ecs
