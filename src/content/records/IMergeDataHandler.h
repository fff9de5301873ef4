#pragma once
// A record that two equal mergeables turn into: NextUpgradeDataId is the resource id of the
// record a merge produces (-1 when the record is the last of its line and cannot merge), and
// ApplyMergeFor carries the merge out on the two objects.

#include <cstdint>

#include "content/IIdentified.h"

namespace lotmerge::Merging {

class MergeTarget;

class IMergeDataHandler : public virtual Content::IIdentified {
public:
    virtual std::int32_t NextUpgradeDataId() const = 0;
    // Merges `mergeFrom` (the held object, retired by the caller afterwards) into
    // `mergeTarget`, which becomes this record's kind. False when the two cannot be merged
    // by this record (then nothing has changed and the held object must stay).
    virtual bool ApplyMergeFor(MergeTarget& mergeFrom, MergeTarget& mergeTarget) const = 0;
};

}  // namespace lotmerge::Merging
