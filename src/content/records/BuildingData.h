#pragma once
// One building kind. Two buildings of the same kind merge into that same kind one upgrade
// level higher, up to MaxUpgradeLevel, so the next-tier record is the record itself.

#include <cstdint>
#include <string>

#include "content/AssetRefs.h"
#include "content/IdentifiedRecord.h"
#include "content/records/IMergeDataHandler.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::Buildings {

class BuildingData : public Content::IdentifiedRecord, public Merging::IMergeDataHandler {
public:
    explicit BuildingData(std::string id);

    const Content::TemplateRef& ModelTemplate() const { return _modelTemplate; }
    const Content::TemplateRef& MergeVFX() const { return _mergeVFX; }
    std::int32_t MaxUpgradeLevel() const { return _maxUpgradeLevel; }

    std::int32_t NextUpgradeDataId() const override { return ResourceId(); }
    // Two buildings of this kind: the partner's spot goes one level up from the higher of the
    // two (at most MaxUpgradeLevel), the held building's spot is emptied (its saved record
    // becomes the invalid record, so it comes back locked), the effect, RefreshBuildingSpots
    // and MergedBuilding are raised. False when either object is not a building on a spot.
    bool ApplyMergeFor(Merging::MergeTarget& mergeFrom,
                       Merging::MergeTarget& mergeTarget) const override;

private:
    friend class Content::RecordReader;

    Content::TemplateRef _modelTemplate;
    Content::TemplateRef _mergeVFX;
    std::int32_t _maxUpgradeLevel = 3;  // [Limit: >=0]
};

}  // namespace lotmerge::Buildings
