#include "ui/StringCache.h"

namespace lotmerge::UI {

const std::string& StringCache::GetString(std::int64_t value) {
    // Node-based map: references to stored texts survive later insertions.
    auto [it, inserted] = Cache.try_emplace(value);
    if (inserted) it->second = std::to_string(value);
    return it->second;
}

}  // namespace lotmerge::UI
