#pragma once
// Entity queries: entities that have all of `All`, none of `None` and, when `Any` is given,
// at least one of `Any`. `ReadOnly` marks the components a system only reads. Iteration
// follows the dense order of the smallest required pool, which depends only on the history
// of adds and removes, so it is deterministic.

#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ecs/Mask.h"

namespace lotmerge::ecs {

class EntityManager;
class PoolBase;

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

    bool Matches(const ComponentMask& m) const {
        return m.ContainsAll(AllMask) && !m.Intersects(NoneMask) &&
               (AnyMask.IsEmpty() || m.Intersects(AnyMask));
    }
    friend bool operator==(const QueryDesc& a, const QueryDesc& b) {
        return a.AllMask == b.AllMask && a.NoneMask == b.NoneMask && a.AnyMask == b.AnyMask &&
               a.ReadOnlyMask == b.ReadOnlyMask;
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
    EntityQuery(EntityManager* em, QueryDesc desc) : _em(em), _desc(std::move(desc)) {}

    const QueryDesc& Desc() const { return _desc; }
    bool Valid() const { return _em != nullptr; }

    bool IsEmpty() const;
    int CalculateEntityCount() const;
    std::vector<Entity> ToEntityArray() const;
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

    EntityManager* _em = nullptr;
    QueryDesc _desc;
};

}  // namespace lotmerge::ecs
