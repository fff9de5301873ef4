#pragma once
// Reads the baker's input file: a map's walkable geometry and the graphs to bake, as JSON.
// World metres, y up. Every key but "version" is optional; unknown keys are errors, so a
// misspelt key cannot silently drop geometry. Any element may carry a "name" for messages.
//
//   {
//     "version": 1,
//     "quads":     [ { "name": "lot", "corners": [[0,0,0], [20,0,0], [20,0,10], [0,0,10]] } ],
//     "boxes":     [ { "name": "ramp-base", "min": [x,y,z], "max": [x,y,z] } ],
//     "triangles": { "vertices": [[x,y,z], ...], "indices": [[0,1,2], ...] },
//     "obstacles": [ { "name": "kiosk", "min": [x,y,z], "max": [x,y,z] } ],
//     "agents":    [ { "name": "car", "radius": 1.0, "height": 1.6, "maxClimb": 0.3,
//                      "maxSlope": 30, "cellSize": 0.2, "cellHeight": 0.1 } ]
//   }
//
// quads: walkable, four corners in order around the quad (either direction).
// boxes: walkable slabs; the top is ground, the sides are walls.
// triangles: walkable triangles of either winding; indices into vertices.
// obstacles: solid boxes; nothing inside, under or on top of one is walkable.
// agents: one graph each (1 to 16, unique names; default: one graph "default" with the
//   defaults of BakeSettings). Further keys: maxEdgeLength, maxEdgeError, minRegionArea,
//   mergeRegionArea, detailSampleDistance, detailSampleMaxError (see BakeInput.h).
// At least one of quads, boxes and triangles must hold geometry.

#include "platform/nav/BakeInput.h"

#include <string>
#include <string_view>
#include <vector>

namespace lotmerge::nav {

struct BakeFile {
    BakeInput input;
    std::vector<BakeSettings> graphs;
};

struct BakeFileReadResult {
    BakeFile file;
    // Empty on success; otherwise "<source>: <place>: <what>", the place a JSON pointer
    // ("/obstacles/2/max") or, for syntax errors, a line and column.
    std::string error;

    bool Ok() const { return error.empty(); }
};

BakeFileReadResult ReadBakeFile(std::string_view text, std::string_view source);

}  // namespace lotmerge::nav
