#include "content/records/CarData.h"

#include <utility>

namespace lotmerge::Cars {

CarData::CarData(std::string id) : IdentifiedRecord(std::move(id)) {}

std::int32_t CarData::NextUpgradeDataId() const {
    return _nextUpgradeData != nullptr ? _nextUpgradeData->ResourceId() : -1;
}

}  // namespace lotmerge::Cars
