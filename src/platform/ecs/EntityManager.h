#pragma once
// The entity manager: entities as index + version, sparse-set component pools, and the
// structural operations on them. Structural changes while a query iterates are refused
// (record them into a command buffer instead).
//
// Clean-up components: destroying an entity that has some removes every other component
// but keeps the entity alive with only those; it is destroyed for good once the last of them
// is removed.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ecs/Archetype.h"
#include "platform/ecs/Errors.h"
#include "platform/ecs/PackedGroup.h"
#include "platform/ecs/Pool.h"
#include "platform/ecs/Query.h"

namespace lotmerge::ecs {

class EntityManager {
public:
    EntityManager();
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // Entities.
    Entity CreateEntity();
    Entity CreateEntity(const Archetype& archetype);
    template <Component... Ts>
    Entity CreateEntity() {
        return CreateEntity(CreateArchetype<Ts...>());
    }
    void DestroyEntity(Entity e);
    bool Exists(Entity e) const {
        return e.Index < _slots.size() && _slots[e.Index].version == e.Version &&
               _slots[e.Index].alive;
    }
    // Live entities, remainders held by clean-up components included.
    std::size_t EntityCount() const { return _liveCount; }
    // All live entities in index order.
    std::vector<Entity> GetAllEntities() const;

    // Archetypes.
    Archetype CreateArchetype(std::vector<ComponentTypeId> types) const {
        return Archetype(std::move(types));
    }
    template <Component... Ts>
    Archetype CreateArchetype() const {
        return Archetype({TypeId<Ts>()...});
    }

    // Components by type.
    template <Component T>
    bool HasComponent(Entity e) const {
        return Exists(e) && _masks[e.Index].Test(TypeId<T>());
    }
    bool HasComponent(Entity e, ComponentTypeId id) const {
        return Exists(e) && _masks[e.Index].Test(id);
    }
    // Adds the default value; no-op when present. Returns true when it was added.
    template <Component T>
    bool AddComponent(Entity e) {
        return AddComponent(e, TypeId<T>(), nullptr);
    }
    // Adds the value, or sets it when the component is already present.
    template <Component T>
    void AddComponent(Entity e, const T& value) {
        const ComponentTypeId id = TypeId<T>();
        if (!AddComponent(e, id, &value)) SetComponent(e, id, &value);
    }
    template <Component T>
    void SetComponent(Entity e, const T& value) {
        SetComponent(e, TypeId<T>(), &value);
    }
    template <Component T>
    T& GetComponent(Entity e) {
        static_assert(!std::is_empty_v<T>, "tags have no data");
        const ComponentTypeId id = TypeId<T>();
        RequireComponent(e, id);
        return static_cast<ComponentPool<T>&>(*_pools[id]).At(e.Index);
    }
    template <Component T>
    const T& GetComponent(Entity e) const {
        return const_cast<EntityManager*>(this)->GetComponent<T>(e);
    }
    template <Component T>
    T* TryGetComponent(Entity e) {
        static_assert(!std::is_empty_v<T>, "tags have no data");
        const ComponentTypeId id = TypeId<T>();
        if (!HasComponent(e, id)) return nullptr;
        return &static_cast<ComponentPool<T>&>(*_pools[id]).At(e.Index);
    }
    template <Component T>
    bool RemoveComponent(Entity e) {
        return RemoveComponent(e, TypeId<T>());
    }

    // Managed components: a non-owning pointer to an object the entity's owner keeps alive.
    template <typename T>
    void AddManagedComponent(Entity e, T* object) {
        AddComponent(e, Managed<T>{object});
    }
    template <typename T>
    T* GetManagedComponent(Entity e) {
        auto* m = TryGetComponent<Managed<T>>(e);
        return m ? m->Object : nullptr;
    }

    // Components by type id (command buffers, archetypes from hashes). `value` may be null.
    bool AddComponent(Entity e, ComponentTypeId id, const void* value);
    void SetComponent(Entity e, ComponentTypeId id, const void* value);
    bool RemoveComponent(Entity e, ComponentTypeId id);
    void* GetComponentRaw(Entity e, ComponentTypeId id);

    // Queries and singletons.
    EntityQuery CreateEntityQuery(QueryDesc desc) { return EntityQuery(this, std::move(desc)); }
    template <Component T>
    bool TryGetSingleton(T& out) {
        return CreateEntityQuery(QueryDesc().All<T>()).TryGetSingleton(out);
    }
    template <Component T>
    bool HasSingleton() {
        return PoolSize(TypeId<T>()) == 1;
    }
    template <Component T>
    Entity GetSingletonEntity() {
        return CreateEntityQuery(QueryDesc().All<T>()).GetSingletonEntity();
    }

    // Storage access for queries.
    PoolBase* PoolIfAny(ComponentTypeId id) const {
        return id < _pools.size() ? _pools[id].get() : nullptr;
    }
    PoolBase& PoolOf(ComponentTypeId id) {
        if (id < _pools.size() && _pools[id]) [[likely]]
            return *_pools[id];
        return CreatePool(id);
    }
    template <Component T>
    ComponentPool<T>& Pool() {
        return static_cast<ComponentPool<T>&>(PoolOf(TypeId<T>()));
    }
    // Layout stamps by type id (see PoolBase::LayoutStamp); zero for types without a pool.
    const std::uint64_t* LayoutStamps() const { return _layoutStamps.data(); }
    std::size_t PoolSize(ComponentTypeId id) const {
        const PoolBase* p = PoolIfAny(id);
        return p ? p->Size() : 0;
    }
    const ComponentMask& MaskOf(Entity e) const { return _masks[e.Index]; }
    const ComponentMask& MaskAt(std::uint32_t index) const { return _masks[index]; }
    std::uint32_t IndexCapacity() const { return static_cast<std::uint32_t>(_slots.size()); }
    bool AliveAt(std::uint32_t index) const { return index < _slots.size() && _slots[index].alive; }
    Entity EntityAt(std::uint32_t index) const { return {index, _slots[index].version}; }

    // Guard against structural changes while iterating.
    struct IterationScope {
        explicit IterationScope(const EntityManager& em) : _em(em) { ++_em._iterating; }
        ~IterationScope() { --_em._iterating; }
        IterationScope(const IterationScope&) = delete;
        IterationScope& operator=(const IterationScope&) = delete;

    private:
        const EntityManager& _em;
    };
    bool IsIterating() const { return _iterating > 0; }

    // Bumped on every structural change; lets caches notice a change cheaply.
    std::uint64_t StructuralVersion() const { return _structuralVersion; }

    // For command-buffer playback: the entity exists and the caller checked presence.
    void AddUnchecked(Entity e, ComponentTypeId id, const void* value) {
        RequireNotIterating("AddComponent");
        PoolBase& pool = PoolOf(id);
        if (pool.IsTag())
            pool.AddTag(e);
        else
            pool.Add(e, value);
        _masks[e.Index].Set(id);
        AfterAdd(pool, e);
        ++_structuralVersion;
    }

    void RemoveUnchecked(Entity e, ComponentTypeId id) {
        RequireNotIterating("RemoveComponent");
        PoolBase& pool = *_pools[id];
        BeforeRemove(pool, e.Index);
        if (pool.IsTag())
            pool.RemoveTag(e.Index);
        else
            pool.Remove(e.Index);
        _masks[e.Index].Reset(id);
        ++_structuralVersion;
        if (_slots[e.Index].destroyed) [[unlikely]]
            ReleaseIfOnlyCleanupLeft(e);
    }

    // Adds the default `id` to each of `n` entities (`at(k)` gives the k-th) that lacks it;
    // `onDead(e)` is told of each one that does not exist. One structural change for all.
    template <typename At, typename OnDead>
    void AddToEach(std::size_t n, At&& at, ComponentTypeId id, OnDead&& onDead) {
        PoolBase& pool = PoolOf(id);
        // Pool changes never resize the entity tables, so they are read through locals.
        const Slot* slots = _slots.data();
        const std::size_t slotCount = _slots.size();
        ComponentMask* masks = _masks.data();
        const bool plainTag = pool.IsTag() && !pool.Group();
        for (std::size_t k = 0; k < n; ++k) {
            const Entity e = at(k);
            if (e.Index >= slotCount || slots[e.Index].version != e.Version ||
                !slots[e.Index].alive) [[unlikely]] {
                onDead(e);
                continue;
            }
            ComponentMask& mask = masks[e.Index];
            if (mask.Test(id)) continue;
            RequireNotIterating("AddComponent");
            mask.Set(id);
            if (plainTag) [[likely]] {
                pool.AddTag(e);
                continue;
            }
            if (pool.IsTag())
                pool.AddTag(e);
            else
                pool.Add(e, nullptr);
            AfterAdd(pool, e);
        }
        ++_structuralVersion;
    }
    // Removes `id` from each of `n` entities that exists and has it.
    template <typename At>
    void RemoveFromEach(std::size_t n, At&& at, ComponentTypeId id) {
        PoolBase* pool = PoolIfAny(id);
        if (!pool) return;
        const Slot* slots = _slots.data();
        const std::size_t slotCount = _slots.size();
        ComponentMask* masks = _masks.data();
        const bool tag = pool->IsTag();
        for (std::size_t k = 0; k < n; ++k) {
            const Entity e = at(k);
            if (e.Index >= slotCount || slots[e.Index].version != e.Version ||
                !slots[e.Index].alive)
                continue;
            ComponentMask& mask = masks[e.Index];
            if (!mask.Test(id)) continue;
            RequireNotIterating("RemoveComponent");
            BeforeRemove(*pool, e.Index);
            if (tag)
                pool->RemoveTag(e.Index);
            else
                pool->Remove(e.Index);
            mask.Reset(id);
            if (slots[e.Index].destroyed) [[unlikely]]
                ReleaseIfOnlyCleanupLeft(e);
        }
        ++_structuralVersion;
    }

    // The group that packs exactly the required types of `desc`, made on first request; null
    // when one of those pools is packed by another group.
    PackedGroup* PackedGroupFor(const QueryDesc& desc);

private:
    // Keep packed groups whole: an entity that now has all of a group's types joins it, one
    // about to lose one leaves it.
    void AfterAdd(PoolBase& pool, Entity e) {
        PackedGroup* g = pool.Group();
        if (g && !g->Contains(e.Index) && _masks[e.Index].ContainsAll(g->Owned())) [[unlikely]]
            g->Enter(e);
    }
    void BeforeRemove(PoolBase& pool, std::uint32_t index) {
        if (PackedGroup* g = pool.Group(); g && g->Contains(index)) [[unlikely]]
            g->Leave(index);
    }
    void ReleaseIfOnlyCleanupLeft(Entity e);
    void RequireNotIterating(const char* op) const {
        if (_iterating > 0) [[unlikely]]
            ThrowIterating(op);
    }
    [[noreturn]] static void ThrowIterating(const char* op);
    PoolBase& CreatePool(ComponentTypeId id);
    void RequireComponent(Entity e, ComponentTypeId id) const;
    void Release(Entity e);
    Entity Allocate();

    struct Slot {
        std::uint32_t version = 1;  // live handles have version >= 1
        bool alive = false;
        bool destroyed = false;  // destroyed but held by clean-up components
    };
    std::vector<Slot> _slots;
    std::vector<ComponentMask> _masks;
    std::vector<std::uint32_t> _free;
    std::vector<std::unique_ptr<PoolBase>> _pools;
    std::vector<std::unique_ptr<PackedGroup>> _groups;
    std::array<std::uint64_t, kMaxComponentTypes> _layoutStamps{};
    ComponentMask _cleanupTypes;
    std::size_t _liveCount = 0;
    mutable int _iterating = 0;
    std::uint64_t _structuralVersion = 0;
};

// ---- query templates ----

[[gnu::always_inline]] inline std::uint32_t EntityQuery::PackedPrefix(
    const PoolBase* driver) const {
    if (_group) return _group->Size();
    const std::size_t types = _desc.AllTypes.size();
    if (types == 1) return static_cast<std::uint32_t>(driver->Size());
    // Small pools are walked entity by entity: looking up costs less than asking here.
    if (types > kKnownPools || driver->Size() < kMinPacked) return 0;
    return CachedPackedPrefix(driver);
}

template <typename F>
void EntityQuery::VisitMatches(F&& f) const {
    EntityManager& em = *_em;
    bool empty = false;
    const PoolBase* driver = FindDriver(empty);
    if (empty) return;
    EntityManager::IterationScope scope(em);
    if (_group) {
        const Entity* entities = _group->Entities();
        const PoolBase* front = _group->Pools().front();
        for (std::uint32_t i = 0, n = _group->Size(); i < n; ++i) {
            const Entity e = entities[i];
            if (_desc.Matches(em.MaskAt(e.Index))) f(e, i, front);
        }
    } else if (driver) {
        const std::size_t n = driver->Size();
        const Entity* entities = driver->Entities();
        for (std::size_t i = 0; i < n; ++i) {
            const Entity e = entities[i];
            if (_desc.Matches(em.MaskAt(e.Index))) f(e, static_cast<std::uint32_t>(i), driver);
        }
    } else {
        const std::uint32_t cap = em.IndexCapacity();
        for (std::uint32_t i = 0; i < cap; ++i) {
            if (em.AliveAt(i) && _desc.Matches(em.MaskAt(i)))
                f(em.EntityAt(i), kNoSlot, static_cast<const PoolBase*>(nullptr));
        }
    }
}

template <typename F>
void EntityQuery::ForEach(F&& f) const {
    using Args = typename detail::CallableArgs<F>::Args;
    ForEachImpl(static_cast<Args*>(nullptr), f);
}

namespace detail {
template <typename A>
struct ArgFetch {
    using C = std::remove_cvref_t<A>;
    ComponentPool<C>* pool = nullptr;
    C* data = nullptr;
    bool isDriver = false;

    void Bind(EntityManager& em, const QueryDesc& desc, const PoolBase* driver) {
        const ComponentTypeId id = TypeId<C>();
        if (!desc.AllMask.Test(id))
            throw InvalidOperationError(std::string("ForEach parameter ") +
                                        std::string(QualifiedName<C>()) +
                                        " is not among the query's required components");
        pool = &static_cast<ComponentPool<C>&>(em.PoolOf(id));
        isDriver = pool == driver;
        data = pool->Data();
    }
    // `packed`: the entity is in the query's packed prefix, so at the driver's slot everywhere.
    std::uint32_t SlotFor(Entity e, std::uint32_t driverSlot, bool packed = false) const {
        return isDriver || packed ? driverSlot : pool->SlotOf(e.Index);
    }
};

template <bool Drop, typename... A>
struct DropEntity {
    using Type = std::tuple<A...>;
};
template <typename E, typename... A>
struct DropEntity<true, E, A...> {
    using Type = std::tuple<A...>;
};
}  // namespace detail

template <typename... A, typename F>
void EntityQuery::ForEachImpl(std::tuple<A...>*, F& f) const {
    constexpr bool withEntity =
        sizeof...(A) > 0 &&
        std::is_same_v<std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A..., int>>>, Entity>;
    [&]<typename... Cs>(std::tuple<Cs...>*) {
        bool empty = false;
        const PoolBase* driver = FindDriver(empty);
        if (empty) return;
        std::tuple<detail::ArgFetch<Cs>...> fetch;
        std::apply([&](auto&... fa) { (fa.Bind(*_em, _desc, driver), ...); }, fetch);
        auto call = [&](Entity e, const std::array<std::uint32_t, sizeof...(Cs) + 1>& slots) {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                if constexpr (withEntity)
                    f(e, std::get<I>(fetch).data[slots[I]]...);
                else
                    f(std::get<I>(fetch).data[slots[I]]...);
            }
            (std::index_sequence_for<Cs...>{});
        };
        if (!driver) {
            // Nothing required, so no component parameters: live entities by index.
            if constexpr (sizeof...(Cs) == 0) {
                EntityManager::IterationScope scope(*_em);
                for (std::uint32_t i = 0, cap = _em->IndexCapacity(); i < cap; ++i)
                    if (_em->AliveAt(i) && _desc.Matches(_em->MaskAt(i)))
                        call(_em->EntityAt(i), {});
            }
            return;
        }
        const bool filtered = Filtered();
        // The packed prefix: slot i of every required pool holds the same entity.
        const std::uint32_t packed = PackedPrefix(driver);
        const Entity* entities = _group ? _group->Entities() : driver->Entities();
        const auto n = _group ? packed : static_cast<std::uint32_t>(driver->Size());
        EntityManager::IterationScope scope(*_em);
        std::uint32_t first = 0;
        if (!filtered) {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                for (std::uint32_t i = 0; i < packed; ++i) {
                    if constexpr (withEntity)
                        f(entities[i], std::get<I>(fetch).data[i]...);
                    else
                        f(std::get<I>(fetch).data[i]...);
                }
            }
            (std::index_sequence_for<Cs...>{});
            first = packed;
        }
        if (first == n) return;
        // The rest entity by entity. With only required types membership is the pools' own,
        // so the masks are not read; `others` are the required pools no parameter reads.
        std::vector<const PoolBase*> others;
        if (!filtered) {
            for (ComponentTypeId id : _desc.AllTypes) {
                const PoolBase* p = _em->PoolIfAny(id);
                bool fetched = false;
                std::apply([&](auto&... fa) { ((fetched = fetched || fa.pool == p), ...); }, fetch);
                if (!fetched && p != driver) others.push_back(p);
            }
        }
        auto walk = [&]<bool Filter>(std::bool_constant<Filter>) {
            for (std::uint32_t i = first; i < n; ++i) {
                const Entity e = entities[i];
                bool ok = !Filter || _desc.Matches(_em->MaskAt(e.Index));
                for (const PoolBase* p : others)
                    ok = ok && p->SlotOf(e.Index) != kNoSlot;
                const bool inPrefix = Filter && i < packed;
                std::array<std::uint32_t, sizeof...(Cs) + 1> slots{};
                std::size_t k = 0;
                std::apply(
                    [&](auto&... fa) {
                        ((ok = ok && (slots[k++] = fa.SlotFor(e, i, inPrefix)) != kNoSlot), ...);
                    },
                    fetch);
                if (ok) call(e, slots);
            }
        };
        if (filtered)
            walk(std::true_type{});
        else
            walk(std::false_type{});
    }(static_cast<typename detail::DropEntity<withEntity, A...>::Type*>(nullptr));
}

template <Component T>
bool EntityQuery::TryGetSingleton(T& out) const {
    Entity e;
    if (!TryGetSingletonEntity(e)) return false;
    if constexpr (!std::is_empty_v<T>) out = _em->GetComponent<T>(e);
    return true;
}

template <Component T>
T& EntityQuery::GetSingleton() const {
    return _em->GetComponent<T>(GetSingletonEntity());
}

}  // namespace lotmerge::ecs
