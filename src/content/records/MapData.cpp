/*
 * Constructs a map record, handing its id to the base.
 */
#include "content/records/MapData.h"

#include <utility>

namespace lotmerge::Levels {

MapData::MapData(std::string id) : IdentifiedRecord(std::move(id)) {}

}  // namespace lotmerge::Levels
