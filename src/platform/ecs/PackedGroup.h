#pragma once
// A packed group: the entities that have every one of a set of component types, kept at the
// front of each of those pools in one shared order, so a hot query over exactly those types
// walks plain arrays. The entity manager keeps it up to date on every add and remove of an
// owned type: an entity that gains the last of them is swapped into the first place after the
// packed range in every owned pool and the range grows; one that loses one is swapped into the
// last place of the range and the range shrinks. The order inside the range therefore depends
// only on the history of adds and removes, like every pool's order. A pool is owned by at most
// one group.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ecs/Mask.h"
#include "platform/ecs/Pool.h"

namespace lotmerge::ecs {

class PackedGroup {
public:
    PackedGroup(ComponentMask owned, std::vector<PoolBase*> pools)
        : _owned(owned), _pools(std::move(pools)) {}
    PackedGroup(const PackedGroup&) = delete;
    PackedGroup& operator=(const PackedGroup&) = delete;

    const ComponentMask& Owned() const { return _owned; }
    // The owned pools, in the order of the query that made the group.
    const std::vector<PoolBase*>& Pools() const { return _pools; }
    // Members occupy slots [0, Size()) of every owned pool.
    std::uint32_t Size() const { return _size; }
    const Entity* Entities() const { return _pools.front()->Entities(); }

    bool Contains(std::uint32_t index) const { return _pools.front()->SlotOf(index) < _size; }
    // `e` now has every owned type and is not yet a member.
    void Enter(Entity e) {
        for (PoolBase* p : _pools)
            p->SwapSlots(p->SlotOf(e.Index), _size);
        ++_size;
    }
    // The member at `index` is about to lose an owned type.
    void Leave(std::uint32_t index) {
        --_size;
        for (PoolBase* p : _pools)
            p->SwapSlots(p->SlotOf(index), _size);
    }

private:
    ComponentMask _owned;
    std::vector<PoolBase*> _pools;
    std::uint32_t _size = 0;
};

}  // namespace lotmerge::ecs
