#pragma once
// Sparse-set storage of one component type: a sparse array from entity index to dense slot,
// the dense entity list and (for non-tags) the dense values. Removal swaps the last element
// into the hole, so adds and removes are O(1) and cheap for tags added every tick.
//
// Every change of the dense order bumps the pool's layout stamp, so a query can remember that
// two pools hold the same entities in the same order without comparing them again. A pool may
// belong to one packed group (a hot query's members kept at the front, see PackedGroup.h).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/TypeRegistry.h"

namespace lotmerge::ecs {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

class PackedGroup;

class PoolBase {
public:
    virtual ~PoolBase() = default;

    std::size_t Size() const { return _dense.size(); }
    const Entity* Entities() const { return _dense.data(); }
    std::uint32_t SlotOf(std::uint32_t index) const {
        return index < _sparse.size() ? _sparse[index] : kNoSlot;
    }

    // Changes on every add, remove and swap: equal stamps mean the same entities in the same
    // order.
    std::uint64_t LayoutStamp() const { return *_layoutStamp; }
    // The entity manager keeps the stamps of all its pools side by side, so queries that
    // check several read few cache lines.
    void KeepStampAt(std::uint64_t* slot) {
        *slot = *_layoutStamp;
        _layoutStamp = slot;
    }
    PackedGroup* Group() const { return _group; }
    void SetGroup(PackedGroup* group) { _group = group; }

    bool IsTag() const { return _isTag; }
    // Tags have no values: their pools are plain sparse sets, handled without virtual calls.
    void AddTag(Entity e) { Insert(e); }
    void RemoveTag(std::uint32_t index) { Erase(index); }

    // `value` may be null for the default value; the caller has checked absence.
    virtual void Add(Entity e, const void* value) = 0;
    virtual void Remove(std::uint32_t index) = 0;
    virtual void Set(std::uint32_t index, const void* value) = 0;
    virtual void* Get(std::uint32_t index) = 0;
    // Exchanges two dense slots, values included.
    virtual void SwapSlots(std::uint32_t a, std::uint32_t b) = 0;

protected:
    std::uint32_t Insert(Entity e) {
        if (e.Index >= _sparse.size()) [[unlikely]]
            GrowSparse(e.Index);
        const auto slot = static_cast<std::uint32_t>(_dense.size());
        _sparse[e.Index] = slot;
        _dense.push_back(e);
        ++*_layoutStamp;
        return slot;
    }
    void GrowSparse(std::uint32_t index) {
        _sparse.resize(std::max<std::size_t>(index + 1, _sparse.size() * 2), kNoSlot);
    }
    // Returns the slot that was vacated (now holding the former last element).
    std::uint32_t Erase(std::uint32_t index) {
        const std::uint32_t slot = _sparse[index];
        const Entity last = _dense.back();
        _dense[slot] = last;
        _sparse[last.Index] = slot;
        _dense.pop_back();
        _sparse[index] = kNoSlot;
        ++*_layoutStamp;
        return slot;
    }
    void SwapEntities(std::uint32_t a, std::uint32_t b) {
        std::swap(_dense[a], _dense[b]);
        _sparse[_dense[a].Index] = a;
        _sparse[_dense[b].Index] = b;
        ++*_layoutStamp;
    }

    std::vector<std::uint32_t> _sparse;
    std::vector<Entity> _dense;
    std::uint64_t _ownStamp = 0;
    std::uint64_t* _layoutStamp = &_ownStamp;
    PackedGroup* _group = nullptr;
    bool _isTag = false;
};

template <typename T>
class ComponentPool final : public PoolBase {
public:
    static constexpr bool kIsTag = std::is_empty_v<T>;

    ComponentPool() { _isTag = kIsTag; }

    void Add(Entity e, const void* value) override {
        Insert(e);
        if constexpr (!kIsTag) {
            if (value) {
                T v;
                std::memcpy(static_cast<void*>(&v), value, sizeof(T));
                _data.push_back(v);
            } else {
                _data.emplace_back();
            }
        }
    }
    void AddValue(Entity e, const T& value) {
        Insert(e);
        if constexpr (!kIsTag) _data.push_back(value);
    }
    void Remove(std::uint32_t index) override {
        const std::uint32_t slot = Erase(index);
        if constexpr (!kIsTag) {
            _data[slot] = _data.back();
            _data.pop_back();
        }
    }
    void Set(std::uint32_t index, const void* value) override {
        if constexpr (!kIsTag)
            std::memcpy(static_cast<void*>(&_data[_sparse[index]]), value, sizeof(T));
    }
    void* Get(std::uint32_t index) override {
        if constexpr (kIsTag)
            return nullptr;
        else
            return &_data[_sparse[index]];
    }

    void SwapSlots(std::uint32_t a, std::uint32_t b) override {
        if (a == b) return;
        SwapEntities(a, b);
        if constexpr (!kIsTag) std::swap(_data[a], _data[b]);
    }

    T& At(std::uint32_t index) requires(!kIsTag) { return _data[_sparse[index]]; }
    T* Data() requires(!kIsTag) { return _data.data(); }

private:
    struct Empty {};
    std::conditional_t<kIsTag, Empty, std::vector<T>> _data;
};

template <typename T>
std::unique_ptr<PoolBase> MakePoolFor() {
    return std::make_unique<ComponentPool<T>>();
}

}  // namespace lotmerge::ecs
