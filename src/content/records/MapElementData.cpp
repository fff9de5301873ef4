/*
 * Formats a map element's label for messages, falling back to the bare index when Name is empty.
 */
#include "content/records/MapElementData.h"

#include <fmt/format.h>

namespace lotmerge::Levels {

std::string ElementLabel(const MapElementData& data, std::size_t index) {
    return data.Name.empty() ? fmt::format("element #{}", index)
                             : fmt::format("element #{} '{}'", index, data.Name);
}

}  // namespace lotmerge::Levels
