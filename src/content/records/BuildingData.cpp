#include "content/records/BuildingData.h"

#include <utility>

namespace lotmerge::Buildings {

BuildingData::BuildingData(std::string id) : IdentifiedRecord(std::move(id)) {}

}  // namespace lotmerge::Buildings
