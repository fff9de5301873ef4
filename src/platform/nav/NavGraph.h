#pragma once
// One loaded navigation graph: a single-tile Detour mesh, the query object that searches it and
// what the graph file says about it (name, agent, geometry hash). Owned by a PathService.

#include "platform/nav/AgentParams.h"
#include "platform/nav/GraphFile.h"
#include "platform/nav/GraphId.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace lotmerge::nav {

class NavGraph {
public:
    // Builds the Detour mesh from a record that ReadGraphFile accepted. maxSearchNodes bounds
    // one path search (1 to 65535). Returns null and sets error when Detour refuses the tile.
    static std::unique_ptr<NavGraph> Create(GraphId id, GraphRecord record,
                                            std::uint64_t geometryHash, int maxSearchNodes,
                                            std::string& error);
    ~NavGraph();
    NavGraph(const NavGraph&) = delete;
    NavGraph& operator=(const NavGraph&) = delete;

    GraphId Id() const { return _id; }
    const std::string& Name() const { return _name; }
    const AgentParams& Agent() const { return _agent; }
    std::uint64_t GeometryHash() const { return _geometryHash; }
    int PolygonCount() const { return _polygonCount; }
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }

    // The mesh point nearest to p within the box of the given half extents (metres).
    bool FindNearest(glm::vec3 p, glm::vec3 halfExtents, dtPolyRef& ref, glm::vec3& point) const;

    const dtNavMesh& DetourMesh() const { return *_mesh; }
    const dtNavMeshQuery& DetourQuery() const { return *_query; }
    const dtQueryFilter& Filter() const { return _filter; }

private:
    NavGraph() = default;
    bool NearestIn(glm::vec3 p, glm::vec3 halfExtents, dtPolyRef& ref, glm::vec3& point) const;

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };

    GraphId _id;
    std::string _name;
    AgentParams _agent;
    std::uint64_t _geometryHash = 0;
    int _polygonCount = 0;
    float _walkableClimb = 0.0f;  // the highest of its tiles', metres
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    std::unique_ptr<dtNavMesh, MeshDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    dtQueryFilter _filter;
};

}  // namespace lotmerge::nav
