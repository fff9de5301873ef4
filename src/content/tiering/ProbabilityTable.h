#pragma once
// A weighted table for random draws. Each accepted item is stored under the running sum of the
// chances added so far, so an item of chance c is drawn with probability c / Sum(). Draws take
// a uniform value r in [0, Sum()] from the global generator and return the first item whose key
// is >= r; they do not change the table. Owned by one system or scene object; main thread.

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "content/ContentRecord.h"
#include "platform/ecs/TypeName.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace lotmerge::Tiering {

template <typename T>
class ProbabilityTable {
public:
    using ItemType = std::remove_cv_t<std::remove_pointer_t<T>>;

    // chance must be > 0: exactly 0 is ignored with a warning, and so are negative or
    // non-finite chances, which would corrupt every later draw.
    void Add(float chance, const T& item) {
        if (chance == 0.0f) {
            log::Warning("ProbabilityTable {}:: Ignoring item {} because it has zero chance",
                         TypeName(), ItemText(item));
            return;
        }
        const float sum = _sum + chance;
        if (!(chance > 0.0f) || !std::isfinite(sum)) {
            log::Warning(
                "ProbabilityTable {}:: Ignoring item {} because its chance {} is not a "
                "positive finite number",
                TypeName(), ItemText(item), chance);
            return;
        }
        _sum = sum;
        _table.insert_or_assign(_sum, item);
    }

    // One weighted draw; a value-initialised T (null for pointers) when the table is empty.
    T Roll() const {
        if (const T* item = Select(random::Range(0.0f, _sum))) return *item;
        log::Error("ProbabilityTable {}:: Table is empty", TypeName());
        return T{};
    }

    // The item a draw of r selects: the first entry whose key is >= r; null when none is.
    const T* Select(float r) const {
        const auto it = _table.lower_bound(r);
        return it == _table.end() ? nullptr : &it->second;
    }

    void Clear() {
        _sum = 0.0f;
        _table.clear();
    }

    float Sum() const { return _sum; }
    std::size_t Count() const { return _table.size(); }
    bool Empty() const { return _table.empty(); }
    // Cumulative chance -> item, ascending.
    const std::map<float, T>& Entries() const { return _table; }

private:
    // "Cars.CarData" for lotmerge::Cars::CarData.
    static std::string_view TypeName() { return ecs::QualifiedName<ItemType>(); }

    static std::string ItemText(const T& item) {
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Content::ContentRecord, ItemType>) {
            return item ? item->Name() : std::string("null");
        } else if constexpr (fmt::is_formattable<T>::value) {
            return fmt::format("{}", item);
        } else {
            return "?";
        }
    }

    std::map<float, T> _table;
    float _sum = 0.0f;
};

}  // namespace lotmerge::Tiering
