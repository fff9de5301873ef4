#pragma once
// A map's walkable geometry for the navigation-mesh bake, derived from the map itself: every
// placed element's template is built (inactive, in a scratch scene) at the element's position,
// rotation and scale, and its NavWalkable rectangles and NavObstacle boxes are collected. The
// result is the baker's input file (lotmerge-bake's schema) with the agents of the content's
// "nav/agents.json", so the same bytes come out whether the content tools or lotmerge-bake
// bake it, and its geometry hash tells whether a stored mesh is still the map's.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/loading/ContentSource.h"
#include "platform/nav/BakeInputReader.h"
#include "platform/scene/Template.h"

namespace lotmerge::Levels {

class MapData;

// The agents file every map is baked with, inside the content folder.
inline constexpr const char* NavAgentsPath = "nav/agents.json";

// Reads "templates/<path>.json" of the content; null with `error` set when it cannot be read
// or is not a template.
std::shared_ptr<const scene::Template> ReadContentTemplate(const Content::ContentSource& source,
                                                           const std::string& path,
                                                           std::string& error);

struct MapGeometry {
    struct Problem {
        std::size_t Element = 0;  // index in the map's elements
        std::string Message;
    };

    nlohmann::ordered_json BakeInput;  // the baker's input file, agents included
    std::vector<Problem> Problems;     // elements whose template cannot be built or placed
    std::size_t WalkableCount = 0;
    std::size_t ObstacleCount = 0;
};

// `agents` is the "agents" list of the agents file (null: the baker's one default graph).
MapGeometry BuildMapGeometry(const MapData& map, const Content::ContentSource& source,
                             const nlohmann::json& agents);

// The geometry read the way the baker reads it; error set when the baker would refuse it.
nav::BakeFileReadResult ReadMapGeometry(const MapGeometry& geometry, std::string_view source);

}  // namespace lotmerge::Levels
