#pragma once
// A set of object references for the update loop: no duplicates, iterated in insertion order
// (with swap-removal), so a replay visits objects in the same order every run.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace lotmerge::UpdateSys {

template <typename T>
class UpdatableSet {
public:
    bool Insert(T* item) {
        if (_index.contains(item)) return false;
        _index.emplace(item, _items.size());
        _items.push_back(item);
        return true;
    }
    bool Erase(T* item) {
        auto it = _index.find(item);
        if (it == _index.end()) return false;
        const std::size_t slot = it->second;
        _index.erase(it);
        if (slot + 1 != _items.size()) {
            _items[slot] = _items.back();
            _index[_items[slot]] = slot;
        }
        _items.pop_back();
        return true;
    }
    // Blanks the item's slot without moving the others (safe while the set is being iterated
    // by index); Compact drops the blanks.
    bool Tombstone(T* item) {
        auto it = _index.find(item);
        if (it == _index.end()) return false;
        _items[it->second] = nullptr;
        _index.erase(it);
        _holes = true;
        return true;
    }
    void Compact() {
        if (!_holes) return;
        _holes = false;
        std::erase(_items, nullptr);
        for (std::size_t i = 0; i < _items.size(); ++i)
            _index[_items[i]] = i;
    }
    bool Contains(T* item) const { return _index.contains(item); }
    std::size_t Size() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    void Clear() {
        _items.clear();
        _index.clear();
        _holes = false;
    }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
    std::unordered_map<T*, std::size_t> _index;
    bool _holes = false;
};

// A registered set with its insert and remove buffers: starts and stops only touch the
// buffers, which are merged at the start of each run (removals first), so any callback may
// start or stop any object, itself included.
template <typename T>
class BufferedSet {
public:
    void Start(T* item) {
        _remove.Erase(item);
        _insert.Insert(item);
    }
    void Stop(T* item) {
        _insert.Erase(item);
        _remove.Insert(item);
    }
    // Drops the item at once, also from a pass under way: for objects being destroyed.
    void Forget(T* item) {
        _insert.Erase(item);
        _remove.Erase(item);
        _registered.Tombstone(item);
    }
    void Merge() {
        _registered.Compact();
        for (T* item : _remove.Items())
            _registered.Erase(item);
        _remove.Clear();
        for (T* item : _insert.Items())
            _registered.Insert(item);
        _insert.Clear();
    }
    const UpdatableSet<T>& Registered() const { return _registered; }
    // Visits the registered items; ones forgotten meanwhile are skipped.
    template <typename F>
    void ForEachRegistered(F&& f) {
        const auto& items = _registered.Items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (T* item = items[i]) f(item);
        _registered.Compact();
    }
    bool IsPendingInsert(T* item) const { return _insert.Contains(item); }
    bool IsPendingRemove(T* item) const { return _remove.Contains(item); }

private:
    UpdatableSet<T> _registered, _insert, _remove;
};

}  // namespace lotmerge::UpdateSys
