#pragma once
// The decimal texts of the numbers the screens show, made once per value and kept for the whole
// run, so a counter that passes through values already shown makes no new strings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace lotmerge::UI {

class StringCache {
public:
    StringCache() = delete;

    // The cached text of `value` (plain decimal digits, a leading '-' when negative, no
    // grouping); made and stored on a miss. The reference stays valid until PurgeCache.
    static const std::string& GetString(std::int64_t value);
    static const std::string& CachedString(std::int32_t value) { return GetString(value); }
    static const std::string& CachedString(std::int64_t value) { return GetString(value); }
    static void PurgeCache() { Cache.clear(); }
    static std::size_t Count() { return Cache.size(); }

private:
    static inline std::unordered_map<std::int64_t, std::string> Cache;
};

}  // namespace lotmerge::UI
