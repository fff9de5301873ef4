#include "platform/nav/NavGraph.h"

#include "platform/nav/TileValidator.h"

#include <DetourAlloc.h>
#include <fmt/core.h>

#include <algorithm>
#include <cstring>

namespace lotmerge::nav {

std::unique_ptr<NavGraph> NavGraph::Create(GraphId id, GraphRecord record,
                                           std::uint64_t geometryHash, int maxSearchNodes,
                                           std::string& error) {
    // Checked again here so that no caller can hand Detour an unchecked tile.
    const TileCheck check = ValidateTileData(record.tileData);
    if (!check.Ok()) {
        error = check.error;
        return nullptr;
    }
    std::unique_ptr<NavGraph> graph(new NavGraph());
    graph->_id = id;
    graph->_name = std::move(record.name);
    graph->_agent = record.agent;
    graph->_geometryHash = geometryHash;
    graph->_polygonCount = check.polygonCount;
    graph->_boundsMin = check.boundsMin;
    graph->_boundsMax = check.boundsMax;

    graph->_mesh.reset(dtAllocNavMesh());
    graph->_query.reset(dtAllocNavMeshQuery());
    if (!graph->_mesh || !graph->_query) {
        error = "out of memory for the Detour mesh";
        return nullptr;
    }
    const int size = static_cast<int>(record.tileData.size());
    // Detour keeps the tile bytes and frees them with dtFree once they are its own.
    auto* data = static_cast<unsigned char*>(dtAlloc(record.tileData.size(), DT_ALLOC_PERM));
    if (data == nullptr) {
        error = "out of memory for the Detour tile";
        return nullptr;
    }
    std::memcpy(data, record.tileData.data(), record.tileData.size());
    if (const dtStatus status = graph->_mesh->init(data, size, DT_TILE_FREE_DATA);
        dtStatusFailed(status)) {
        dtFree(data);
        error = fmt::format("Detour refused the tile (status 0x{:08x})", status);
        return nullptr;
    }
    for (int i = 0; i < graph->_mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = static_cast<const dtNavMesh&>(*graph->_mesh).getTile(i);
        if (tile != nullptr && tile->header != nullptr)
            graph->_walkableClimb = std::max(graph->_walkableClimb, tile->header->walkableClimb);
    }
    if (const dtStatus status = graph->_query->init(graph->_mesh.get(), maxSearchNodes);
        dtStatusFailed(status)) {
        error = fmt::format("Detour could not set up path search (status 0x{:08x})", status);
        return nullptr;
    }
    return graph;
}

NavGraph::~NavGraph() {
    // The query refers to the mesh, so it goes first.
    _query.reset();
    _mesh.reset();
}

namespace {

// Most points asked about lie on or just above the mesh. A small box around them holds a few
// polygons instead of dozens, and its answer is the one the caller's box would give whenever
// it is nearer than any polygon outside the small box can be under Detour's measure: straight
// distance beside a polygon, vertical distance less the climb above one.
constexpr float kNearHalfExtent = 0.75f;

}  // namespace

bool NavGraph::NearestIn(glm::vec3 p, glm::vec3 halfExtents, dtPolyRef& ref,
                         glm::vec3& point) const {
    const float center[3] = {p.x, p.y, p.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3] = {p.x, p.y, p.z};
    ref = 0;
    if (dtStatusFailed(_query->findNearestPoly(center, extents, &_filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    point = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavGraph::FindNearest(glm::vec3 p, glm::vec3 halfExtents, dtPolyRef& ref,
                           glm::vec3& point) const {
    const float certain = kNearHalfExtent - _walkableClimb;
    if (certain > 0.0f && halfExtents.x > kNearHalfExtent && halfExtents.y > kNearHalfExtent &&
        halfExtents.z > kNearHalfExtent && NearestIn(p, glm::vec3(kNearHalfExtent), ref, point)) {
        const glm::vec3 d = point - p;
        if (d.x * d.x + d.y * d.y + d.z * d.z < certain * certain) return true;
    }
    return NearestIn(p, halfExtents, ref, point);
}

}  // namespace lotmerge::nav
