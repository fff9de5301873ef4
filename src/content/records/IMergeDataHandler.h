#pragma once
// A record that two equal mergeables turn into: NextUpgradeDataId is the resource id of the
// record a merge produces (-1 when the record is the last of its line and cannot merge).

#include <cstdint>

#include "content/IIdentified.h"

namespace lotmerge::Merging {

class IMergeDataHandler : public virtual Content::IIdentified {
public:
    virtual std::int32_t NextUpgradeDataId() const = 0;
};

}  // namespace lotmerge::Merging
