#pragma once
// A content record that lists records of one kind (T implements IIdentified) and, once
// BuildLookups has run, finds them by text id and by resource id. Resource ids are positions
// in Items: item i gets resource id i. A later item with the same text id replaces the earlier
// one in the text lookup; both stay reachable by their resource ids.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/ContentRecord.h"
#include "frame/FixedText128.h"

namespace lotmerge::Content {

template <typename T>
class RecordLookup : public ContentRecord {
public:
    explicit RecordLookup(std::string name) : ContentRecord(std::move(name)) {}

    const std::vector<T*>& Items() const { return _items; }
    void SetItems(std::vector<T*> items) { _items = std::move(items); }

    // Indexed by resource id (0 .. Items().size() - 1); empty until BuildLookups.
    const std::vector<T*>& ResourceIdLookup() const { return _resourceIdLookup; }
    const std::unordered_map<Text::FixedText128, T*>& Lookup() const { return _lookup; }

    // Indexes every item and gives it its resource id. Null items keep their slot.
    void BuildLookups() {
        _lookup.clear();
        _resourceIdLookup.assign(_items.size(), nullptr);
        for (std::size_t i = 0; i < _items.size(); ++i) {
            T* item = _items[i];
            _resourceIdLookup[i] = item;
            if (item == nullptr) continue;
            _lookup.insert_or_assign(item->Id(), item);
            item->SetResourceId(static_cast<std::int32_t>(i));
        }
    }

    T* FindById(const Text::FixedText128& id) const {
        const auto it = _lookup.find(id);
        return it == _lookup.end() ? nullptr : it->second;
    }
    T* FindByResourceId(std::int32_t resourceId) const {
        if (resourceId < 0 || static_cast<std::size_t>(resourceId) >= _resourceIdLookup.size())
            return nullptr;
        return _resourceIdLookup[static_cast<std::size_t>(resourceId)];
    }

private:
    std::vector<T*> _items;
    std::vector<T*> _resourceIdLookup;
    std::unordered_map<Text::FixedText128, T*> _lookup;
};

}  // namespace lotmerge::Content
