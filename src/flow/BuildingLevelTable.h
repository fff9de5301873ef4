#pragma once
// The best upgrade level per building kind, in the order the kinds were first recorded: the
// purchase takes the kind recorded first among equal levels, and the save file keeps that
// order. A handful of kinds at most, so a list searched in order serves.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "frame/FixedText128.h"

namespace lotmerge::Profile {

class BuildingLevelTable {
public:
    using Entry = std::pair<Text::FixedText128, std::int32_t>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    iterator find(const Text::FixedText128& id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == id) return it;
        return _entries.end();
    }
    const_iterator find(const Text::FixedText128& id) const {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == id) return it;
        return _entries.end();
    }
    bool contains(const Text::FixedText128& id) const { return find(id) != end(); }
    // Appends the kind unless it is there; the bool tells whether it was added.
    std::pair<iterator, bool> emplace(const Text::FixedText128& id, std::int32_t level) {
        if (auto it = find(id); it != end()) return {it, false};
        _entries.emplace_back(id, level);
        return {std::prev(_entries.end()), true};
    }
    // The kind's level, appending it at level 0 when it is new.
    std::int32_t& operator[](const Text::FixedText128& id) { return emplace(id, 0).first->second; }

private:
    std::vector<Entry> _entries;
};

}  // namespace lotmerge::Profile
