#include "platform/ecs/EntityManager.h"

#include <algorithm>

#include "platform/ecs/Archetype.h"

namespace lotmerge::ecs {

Archetype::Archetype(std::vector<ComponentTypeId> types) : _types(std::move(types)), _valid(true) {
    std::sort(_types.begin(), _types.end());
    _types.erase(std::unique(_types.begin(), _types.end()), _types.end());
    for (ComponentTypeId id : _types)
        _mask.Set(id);
}

EntityManager::EntityManager() {
    // Index 0 is never handed out, so a zeroed handle is never a live entity.
    _slots.emplace_back();
    _masks.emplace_back();
}

EntityManager::~EntityManager() = default;

void EntityManager::ThrowIterating(const char* op) {
    throw InvalidOperationError(std::string("EntityManager:: ") + op +
                                " during a query's iteration; record it into a command buffer");
}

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
    if (id >= _pools.size()) _pools.resize(id + 1);
    auto& p = _pools[id];
    if (!p) {
        const ComponentTypeInfo& info = TypeRegistry::Get(id);
        p = info.MakePool();
        if (info.IsCleanup) _cleanupTypes.Set(id);
    }
    return *p;
}

Entity EntityManager::Allocate() {
    RequireNotIterating("CreateEntity");
    std::uint32_t index;
    if (!_free.empty()) {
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
    ComponentMask& mask = _masks[e.Index];
    for (ComponentTypeId id : archetype.Types()) {
        PoolOf(id).Add(e, nullptr);
        mask.Set(id);
    }
    return e;
}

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

void EntityManager::DestroyEntity(Entity e) {
    if (!Exists(e)) return;
    RequireNotIterating("DestroyEntity");
    ++_structuralVersion;
    ComponentMask& mask = _masks[e.Index];
    bool heldByCleanup = false;
    mask.ForEachSet([&](ComponentTypeId id) {
        if (_cleanupTypes.Test(id)) {
            heldByCleanup = true;
            return;
        }
        _pools[id]->Remove(e.Index);
        mask.Reset(id);
    });
    if (heldByCleanup) {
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
    if (mask.Test(id)) return false;
    RequireNotIterating("AddComponent");
    PoolOf(id).Add(e, value);
    mask.Set(id);
    ++_structuralVersion;
    return true;
}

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
    RemoveUnchecked(e, id);
    return true;
}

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

// ---- queries ----

const PoolBase* EntityQuery::FindDriver(bool& empty) const {
    const PoolBase* driver = nullptr;
    empty = false;
    for (ComponentTypeId id : _desc.AllTypes) {
        const PoolBase* p = _em->PoolIfAny(id);
        if (!p || p->Size() == 0) {
            empty = true;
            return nullptr;
        }
        if (!driver || p->Size() < driver->Size()) driver = p;
    }
    return driver;
}

bool EntityQuery::IsEmpty() const {
    bool empty = false;
    const PoolBase* driver = FindDriver(empty);
    if (empty) return true;
    if (driver) {
        const Entity* entities = driver->Entities();
        for (std::size_t i = 0, n = driver->Size(); i < n; ++i)
            if (_desc.Matches(_em->MaskAt(entities[i].Index))) return false;
        return true;
    }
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
    VisitMatches([&](Entity e, std::uint32_t, const PoolBase*) { out.push_back(e); });
    return out;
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
    if (n != 1) return false;
    out = found;
    return true;
}

Entity EntityQuery::GetSingletonEntity() const {
    Entity e;
    if (!TryGetSingletonEntity(e))
        throw InvalidOperationError("EntityQuery:: expected exactly one matching entity, found " +
                                    std::to_string(CalculateEntityCount()));
    return e;
}

}  // namespace lotmerge::ecs
