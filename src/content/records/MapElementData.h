#pragma once
// One element of a map: the template placed when the level loads and where it goes.

#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/AssetRefs.h"

namespace lotmerge::Levels {

struct MapElementData {
    static constexpr std::int32_t NoId = 0;

    glm::vec3 Position{0.0f};                    // world position
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation (w first in glm)
    glm::vec3 Scale{1.0f};                       // local scale
    Content::TemplateRef Template;               // the element's scene template
    std::int32_t CustomId = NoId;                // id within the map, links spots to save records
    std::string Name;                            // the designer's name for it, for messages
};

// How messages name the element at `index` of its map: "element #3", or "element #3 'exit'"
// when the designer named it.
std::string ElementLabel(const MapElementData& data, std::size_t index);

}  // namespace lotmerge::Levels
