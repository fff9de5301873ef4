#pragma once
// Tier lists grouped by spawn tier number (the game's car table). The number-to-tier lookup is
// built on first use; a later tier with the same number replaces the earlier one. Main thread.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/IdentifiedRecord.h"
#include "content/tiering/EntityTier.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::Tiering {

class TieredEntityTable : public Content::IdentifiedRecord {
public:
    explicit TieredEntityTable(std::string id, std::vector<const EntityTier*> tiers = {});

    const std::vector<const EntityTier*>& Tiers() const { return _tiers; }

    // False (and tier null) when no tier has this number; outputError has no effect.
    bool TryFindTier(std::int32_t spawnTier, const EntityTier*& tier,
                     bool outputError = false) const;

private:
    friend class Content::RecordReader;

    void BuildLookup() const;

    std::vector<const EntityTier*> _tiers;
    mutable std::unordered_map<std::int32_t, const EntityTier*> _lookup;
    mutable bool _initialized = false;
};

}  // namespace lotmerge::Tiering
