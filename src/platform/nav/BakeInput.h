#pragma once
// What the navigation-mesh baker builds from: the walkable geometry of one map, and the
// settings of one graph (the agent it serves and Recast's voxel sizes). World metres, y up.

#include "platform/nav/AgentParams.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lotmerge::nav {

// Axis-aligned box; min is below max on every axis.
struct Box {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

struct BakeInput {
    // Walkable surfaces as triangles of either winding; each is turned to face up. Whether a
    // triangle is walkable still depends on its slope and the agent's maxSlopeDegrees.
    std::vector<glm::vec3> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    // Walkable slabs: their tops are ground, their sides are walls.
    std::vector<Box> walkableBoxes;
    // Solid obstacles: nothing inside, under or on top of one is walkable.
    std::vector<Box> obstacles;

    // A walkable quad, corners in order around it (either direction).
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
};

struct BakeSettings {
    std::string name = "default";  // graph name, 1 to 31 bytes, unique within one bake
    AgentParams agent;
    float cellSize = 0.2f;              // metres, [0.02, 5]: horizontal voxel size
    float cellHeight = 0.1f;            // metres, [0.01, 5]: vertical voxel size
    float maxEdgeLength = 12.0f;        // metres, >= 0 (0: no limit): longest border edge
    float maxEdgeError = 1.3f;          // cells, [0.1, 5]: how far borders may cut corners
    float minRegionArea = 2.0f;         // square metres, >= 0: smaller islands are dropped
    float mergeRegionArea = 20.0f;      // square metres, >= 0: smaller regions merge
    float detailSampleDistance = 1.2f;  // metres, >= 0 (below a cell: corners only)
    float detailSampleMaxError = 0.1f;  // metres, >= 0: height error of the detail mesh
};

}  // namespace lotmerge::nav
