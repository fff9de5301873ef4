#pragma once
// Entity queries: entities that have all of `All`, none of `None` and, when `Any` is given,
// at least one of `Any`. `ReadOnly` marks the components a system only reads. Iteration
// follows the dense order of the smallest required pool, which depends only on the history
// of adds and removes, so it is deterministic.
//
// Where the required pools hold the same entities in the same order (entities made from one
// archetype), the query walks them as plain arrays without looking entities up; it remembers
// that by the pools' layout stamps. A query declared `Hot` packs its matches: the entities that
// have all its required types are kept at the front of those pools (a PackedGroup) and it
// walks them in the group's order. That reorders those pools for every other query too, still
// only by the history of adds and removes. A hot query whose pools are already packed by a
// different group iterates as an ordinary one. A query keeps what it found out in itself, so
// one query object serves one thread at a time.

#include <array>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ecs/Mask.h"

namespace lotmerge::ecs {

class EntityManager;
class PoolBase;
class PackedGroup;

struct QueryDesc {
    ComponentMask AllMask, NoneMask, AnyMask, ReadOnlyMask;
    std::vector<ComponentTypeId> AllTypes;

    template <Component... Ts>
    QueryDesc& All() {
        (AddAll(TypeId<Ts>()), ...);
        return *this;
    }
    template <Component... Ts>
    QueryDesc& None() {
        (NoneMask.Set(TypeId<Ts>()), ...);
        return *this;
    }
    template <Component... Ts>
    QueryDesc& Any() {
        (AnyMask.Set(TypeId<Ts>()), ...);
        return *this;
    }
    // Required and only read.
    template <Component... Ts>
    QueryDesc& ReadOnly() {
        (AddAll(TypeId<Ts>()), ...);
        (ReadOnlyMask.Set(TypeId<Ts>()), ...);
        return *this;
    }
    QueryDesc& AllId(ComponentTypeId id) {
        AddAll(id);
        return *this;
    }
    // Iterated every tick over many entities: keep its matches packed.
    QueryDesc& Hot() {
        IsHot = true;
        return *this;
    }
    bool IsHot = false;

    bool Matches(const ComponentMask& m) const {
        return m.ContainsAll(AllMask) && !m.Intersects(NoneMask) &&
               (AnyMask.IsEmpty() || m.Intersects(AnyMask));
    }
    friend bool operator==(const QueryDesc& a, const QueryDesc& b) {
        return a.AllMask == b.AllMask && a.NoneMask == b.NoneMask && a.AnyMask == b.AnyMask &&
               a.ReadOnlyMask == b.ReadOnlyMask && a.IsHot == b.IsHot;
    }

private:
    void AddAll(ComponentTypeId id) {
        if (!AllMask.Test(id)) AllTypes.push_back(id);
        AllMask.Set(id);
    }
};

namespace detail {
template <typename F>
struct CallableArgs : CallableArgs<decltype(&std::remove_reference_t<F>::operator())> {};
template <typename C, typename R, typename... A>
struct CallableArgs<R (C::*)(A...) const> {
    using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct CallableArgs<R (C::*)(A...)> {
    using Args = std::tuple<A...>;
};
}  // namespace detail

// A query bound to an entity manager. Cheap to copy; systems keep theirs as fields.
class EntityQuery {
public:
    EntityQuery() = default;
    // A hot description packs its pools here (refused while a query iterates).
    EntityQuery(EntityManager* em, QueryDesc desc);

    const QueryDesc& Desc() const { return _desc; }
    bool Valid() const { return _em != nullptr; }
    // The group that packs this query's matches; null unless hot and packed.
    const PackedGroup* Group() const { return _group; }

    bool IsEmpty() const;
    int CalculateEntityCount() const;
    std::vector<Entity> ToEntityArray() const;
    // Appends the matching entities, in iteration order.
    void AppendMatches(std::vector<Entity>& out) const;
    bool Matches(Entity e) const;

    // f(Entity, T&..., const U&...) or f(T&...): each component parameter must be in All.
    template <typename F>
    void ForEach(F&& f) const;

    // Exactly one match: fills `out` and returns true.
    bool TryGetSingletonEntity(Entity& out) const;
    template <Component T>
    bool TryGetSingleton(T& out) const;
    Entity GetSingletonEntity() const;  // throws InvalidOperationError unless exactly one
    template <Component T>
    T& GetSingleton() const;

    // Visits matching entities; f(Entity, std::uint32_t denseSlotInDriver, const PoolBase* driver).
    template <typename F>
    void VisitMatches(F&& f) const;

    // The smallest pool among the required types (null when none are required); `empty`
    // is set when some required pool is empty, so nothing can match.
    const PoolBase* FindDriver(bool& empty) const;

private:
    template <typename... A, typename F>
    void ForEachImpl(std::tuple<A...>*, F& f) const;
    bool Filtered() const { return !_desc.NoneMask.IsEmpty() || !_desc.AnyMask.IsEmpty(); }
    // The pool of required type `t`, or null while it has none.
    const PoolBase* Required(std::size_t t) const;
    // How many leading slots of `driver` hold, in every required pool, the same entity in the
    // same slot; with a group, its size. Those entities have every required type.
    std::uint32_t PackedPrefix(const PoolBase* driver) const;
    std::uint32_t CachedPackedPrefix(const PoolBase* driver) const;
    std::uint32_t FindPackedPrefix(const PoolBase* driver) const;
    bool EmptyStampsHold() const;
    void KeepEmptyStamps(bool empty) const;

    // The first required pools, made with the query: pools live as long as their manager.
    static constexpr std::size_t kKnownPools = 8;
    static constexpr std::size_t kMinPacked = 64;
    static constexpr std::size_t kKnownFilterPools = 4;

    EntityManager* _em = nullptr;
    QueryDesc _desc;
    PackedGroup* _group = nullptr;
    // Whether a match exists depends only on the required, excluded and optional pools, so the
    // last answer holds while none of them has changed. Asked for every system every tick.
    bool _emptyCacheable = false;
    mutable bool _emptyKnown = false;
    mutable bool _empty = false;
    std::uint8_t _filterPoolCount = 0;
    std::uint8_t _watchedCount = 0;
    // The required types (the first kKnownPools), then the excluded and optional ones.
    std::array<ComponentTypeId, kKnownPools + kKnownFilterPools> _watched{};
    const std::uint64_t* _stamps = nullptr;  // the manager's layout stamps by type id
    mutable std::array<std::uint64_t, kKnownPools + kKnownFilterPools> _emptyStamps{};
    std::array<PoolBase*, kKnownPools> _known{};
    // The last packed prefix and the layout stamps of the required pools it was found at.
    mutable const PoolBase* _prefixDriver = nullptr;
    mutable std::uint32_t _prefix = 0;
    mutable std::array<std::uint64_t, kKnownPools> _prefixStamps{};
};

}  // namespace lotmerge::ecs
