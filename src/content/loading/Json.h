#pragma once
// The JSON value type of content files: objects keep the order the file gives.

#include <nlohmann/json.hpp>

namespace lotmerge::Content {

using Json = nlohmann::ordered_json;

}  // namespace lotmerge::Content
