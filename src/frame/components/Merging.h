#pragma once
// A mergeable entity's tier and the tag of the object the player holds.

#include <cstdint>

namespace lotmerge::Merging {

// The entity's tier: resource id of its content record and of the record one tier up
// (NoTier at the top tier). Built values are initialised; a default value is not.
struct MergeData {
    static constexpr std::int32_t NoTier = -1;

    std::int32_t DataId = 0;
    std::int32_t NextTierDataId = NoTier;
    bool IsInitialized = false;

    constexpr MergeData() = default;
    constexpr MergeData(std::int32_t id, std::int32_t nextId)
        : DataId(id), NextTierDataId(nextId), IsInitialized(true) {}

    constexpr bool HasNextTier() const { return NextTierDataId != NoTier; }
    // Only this side must be initialised: a set value accepts an unset partner of the same id.
    constexpr bool CanMergeWith(const MergeData& other) const {
        return IsInitialized && DataId == other.DataId && HasNextTier();
    }
};

// The car or building that the player holds.
struct Selected {};

}  // namespace lotmerge::Merging
