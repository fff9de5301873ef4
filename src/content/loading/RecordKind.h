#pragma once
// The kinds of records a content file can define, as bits so that a reference can accept
// several kinds.

#include <cstdint>
#include <string>
#include <string_view>

namespace lotmerge::Content {

enum class RecordKind : std::uint32_t {
    Car = 1u << 0,
    Building = 1u << 1,
    Visitor = 1u << 2,
    Level = 1u << 3,
    Map = 1u << 4,
    TierTable = 1u << 5,
    EntityTier = 1u << 6,
    LayerMask = 1u << 7,
};

using KindMask = std::uint32_t;

constexpr KindMask Mask(RecordKind kind) {
    return static_cast<KindMask>(kind);
}
constexpr KindMask operator|(RecordKind a, RecordKind b) {
    return Mask(a) | Mask(b);
}

// "car", "building", ... as messages name a record of that kind.
std::string_view KindName(RecordKind kind);
// "a car", "a car or a building", ...; without articles "car", "car or building".
std::string KindsText(KindMask kinds, bool withArticles = true);
// Records of these kinds are found through the game's record lookup (they carry a resource id).
constexpr bool IsIdentified(RecordKind kind) {
    return kind != RecordKind::EntityTier && kind != RecordKind::LayerMask;
}

}  // namespace lotmerge::Content
