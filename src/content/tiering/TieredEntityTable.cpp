/*
 * Resolves a spawn tier number through a map that the first TryFindTier call builds from the tier
 * list.
 */
#include "content/tiering/TieredEntityTable.h"

#include <utility>

namespace lotmerge::Tiering {

TieredEntityTable::TieredEntityTable(std::string id, std::vector<const EntityTier*> tiers)
    : IdentifiedRecord(std::move(id)), _tiers(std::move(tiers)) {}

void TieredEntityTable::BuildLookup() const {
    _lookup.clear();
    for (const EntityTier* tier : _tiers) {
        if (tier != nullptr) _lookup.insert_or_assign(tier->SpawnTier(), tier);
    }
    // Set even when the list is empty, so the build runs once; later changes to _tiers would not
    // reach the map.
    _initialized = true;
}

bool TieredEntityTable::TryFindTier(std::int32_t spawnTier, const EntityTier*& tier, bool) const {
    if (!_initialized) BuildLookup();
    const auto it = _lookup.find(spawnTier);
    tier = it == _lookup.end() ? nullptr : it->second;
    return tier != nullptr;
}

}  // namespace lotmerge::Tiering
