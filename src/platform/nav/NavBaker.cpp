/*
 * Turns walkable geometry and obstacles into one Detour tile per agent and packs the tiles into a
 * graph file. BakeNavMesh validates the input and all settings, builds one triangle soup that the
 * graphs share, and runs BakeTile once per graph. BakeTile follows the Recast pipeline: height
 * field, compact field, regions, contours, polygons and detail mesh, then Detour's tile builder
 * and ValidateTileData. Problems travel upward as error strings, where empty means success. The
 * steps after validation rely on it: they use vertex indices and cell sizes without checking them
 * again.
 */
#include "platform/nav/NavBaker.h"

#include "platform/nav/GraphFile.h"
#include "platform/nav/Limits.h"
#include "platform/nav/TileValidator.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace lotmerge::nav {

// Splits the quad along the diagonal from a to c, so a quad that is not flat folds there. With
// four vertices already present, base is 4 and the triangles are {4, 5, 6} and {4, 6, 7}. Either
// direction round the quad works, because the soup rewinds triangles to face up.
void BakeInput::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    triangles.push_back({base, base + 1, base + 2});
    triangles.push_back({base, base + 2, base + 3});
}

namespace {

// Raise when the bake changes so that every mesh baked before counts as stale.
constexpr std::uint32_t kBakerVersion = 1;
// A bigger grid would take minutes and gigabytes; such a map wants a coarser cell size.
constexpr long long kMaxGridCells = 4096LL * 4096LL;
constexpr unsigned short kWalkableFlag = 1;

// The bound is inclusive and applies to each axis separately.
bool Usable(glm::vec3 v) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxBakeCoordinate) return false;
    }
    return true;
}

// Requires real thickness on each axis: a box from y = 0 to y = 0 is refused, as is one with min
// and max swapped. Returns an empty string when the box is fine.
std::string CheckBox(const Box& box, const char* kind, std::size_t index) {
    if (!Usable(box.min) || !Usable(box.max)) {
        return fmt::format("{} {}: corners are not finite within {} m", kind, index,
                           kMaxBakeCoordinate);
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!(box.min[axis] < box.max[axis])) {
            return fmt::format("{} {}: min is not below max on the {} axis", kind, index,
                               "xyz"[axis]);
        }
    }
    return {};
}

// A running 64-bit FNV-1a hash. It depends on the order of its input and marks no boundaries
// between values, so callers must feed list lengths themselves.
class Fnv64 {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i)
            _h = (_h ^ p[i]) * 0x100000001b3ull;
    }
    // Counts and indices are widened to eight bytes, so the hash does not vary with the size of
    // size_t.
    void U64(std::uint64_t v) { Bytes(&v, sizeof v); }
    void F32(float v) {
        // The comparison holds for -0 too, and the assignment then clears the sign bit that
        // bit_cast would expose.
        if (v == 0.0f) v = 0.0f;  // -0 and 0 bake the same mesh
        U64(std::bit_cast<std::uint32_t>(v));
    }
    void Vec(glm::vec3 v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    std::uint64_t Value() const { return _h; }

private:
    std::uint64_t _h = 0xcbf29ce484222325ull;
};

// Collects Recast's error messages so that BakeTile can append them to its own; progress and
// warning messages are dropped.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // A negative length would become a huge size_t in the cast, so it is clamped to 0.
        errors.append(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

// Recast objects must go back through the free function of their own type, not through delete.
// With this deleter, the early returns in BakeTile release whatever has been built so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The triangle soup Recast rasterises: walkable candidates first, then the obstacles.
struct Soup {
    // Flat arrays as Recast takes them: three floats per vertex and three vertex indices per
    // triangle.
    std::vector<float> verts;
    std::vector<int> tris;
    // Length of the leading run of triangles that may become ground; those after it belong to
    // obstacles.
    int walkableTriangles = 0;

    int AddVertex(glm::vec3 v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    // Winds the triangle so that its normal, as Recast computes it, points along facing.
    void AddTriangle(int a, int b, int c, glm::vec3 facing) {
        const float* va = &verts[3 * std::size_t(a)];
        const float* vb = &verts[3 * std::size_t(b)];
        const float* vc = &verts[3 * std::size_t(c)];
        const glm::vec3 e0{vb[0] - va[0], vb[1] - va[1], vb[2] - va[2]};
        const glm::vec3 e1{vc[0] - va[0], vc[1] - va[1], vc[2] - va[2]};
        // The cross product of two edges, left unnormalised because only its sign against facing
        // matters. For a = (0,0,0), b = (1,0,0), c = (0,0,1) it is (0,-1,0); with facing up the
        // product is -1, so b and c swap and the normal points up. A vertical triangle gives 0
        // against an upward facing and keeps its order.
        const glm::vec3 n{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z,
                          e0.x * e1.y - e0.y * e1.x};
        if (n.x * facing.x + n.y * facing.y + n.z * facing.z < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    void AddBox(const Box& box) {
        const glm::vec3 lo = box.min, hi = box.max;
        int v[8];
        // The bits of i choose the corner: 1 for high x, 2 for high y, 4 for high z. Corner 5 is
        // thus high x, low y, high z.
        for (int i = 0; i < 8; ++i) {
            v[i] = AddVertex({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        }
        struct Face {
            int a, b, c, d;
            glm::vec3 out;
        };
        // Each face lists its corners in order around the edge, so that the split from a to c
        // gives two halves that do not overlap. Direction is free, since AddTriangle winds them by
        // the outward normal.
        const Face faces[] = {{2, 3, 7, 6, {0, 1, 0}}, {0, 1, 5, 4, {0, -1, 0}},
                              {1, 3, 7, 5, {1, 0, 0}}, {0, 2, 6, 4, {-1, 0, 0}},
                              {4, 5, 7, 6, {0, 0, 1}}, {0, 1, 3, 2, {0, 0, -1}}};
        for (const Face& f : faces) {
            AddTriangle(v[f.a], v[f.b], v[f.c], f.out);
            AddTriangle(v[f.a], v[f.c], v[f.d], f.out);
        }
    }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

// Input vertices go in first, so the indices in input.triangles stay valid in the soup unchanged.
// Boxes append their own corners behind them.
Soup MakeSoup(const BakeInput& input) {
    Soup soup;
    for (glm::vec3 v : input.vertices)
        soup.AddVertex(v);
    for (const auto& t : input.triangles) {
        soup.AddTriangle(static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2]),
                         {0, 1, 0});
    }
    for (const Box& b : input.walkableBoxes)
        soup.AddBox(b);
    // Must be taken between the two box loops. Two quad triangles, one walkable box and one
    // obstacle give 14 here and 26 in total.
    soup.walkableTriangles = soup.TriangleCount();
    for (const Box& b : input.obstacles)
        soup.AddBox(b);
    return soup;
}

struct TileBake {
    std::vector<std::uint8_t> tile;
    BakedGraphInfo info;
    std::string error;
};

// Bakes one graph. On failure it returns with error set, and the tile must not be used. The soup
// is only read, so the same one serves each graph.
TileBake BakeTile(const BakeInput& input, const Soup& soup, const BakeSettings& s) {
    TileBake out;
    out.info.name = s.name;
    BuildContext ctx;
    auto fail = [&](std::string what) {
        out.error =
            ctx.errors.empty() ? std::move(what) : fmt::format("{} (Recast: {})", what, ctx.errors);
        return out;
    };

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agent.maxSlopeDegrees;
    // Metres become cells, rounded to the cautious side: height and radius up, climb down. With
    // cells 0.5 m wide and 0.25 m high, a height of 1.6 m becomes 7 cells, a climb of 0.6 m
    // becomes 2 and a radius of 0.6 m becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent.height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent.radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxEdgeError;
    // Recast counts region areas in cells, hence the division by the area of one cell: 2 square
    // metres at a cell size of 0.5 m is 8 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // A sample distance under about one cell brings no further detail; 0 tells Recast to skip the
    // height sampling.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    if (cfg.walkableHeight < 3) {
        return fail(fmt::format("agent height {} m is under three cell heights ({} m)",
                                s.agent.height, 3 * cfg.ch));
    }

    const int vertexCount = static_cast<int>(soup.verts.size() / 3);
    // The bounds take in obstacles and vertices that no triangle uses, so a far-off one enlarges
    // the grid as well.
    rcCalcBounds(soup.verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Worked out in double before Recast stores the grid size as int. At the widest accepted
    // coordinates and finest cell size, a side has about 10 million cells, and the product of two
    // such sides would overflow an int. The limit per side also stops long strips: 40000 x 100
    // cells is within the total but still refused.
    const double width = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double depth = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    if (width * depth > double(kMaxGridCells) || width > 32767 || depth > 32767) {
        return fail(
            fmt::format("the map spans {:.0f} x {:.0f} cells of {} m, more than {} "
                        "cells; raise cellSize",
                        width, depth, cfg.cs, kMaxGridCells));
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return fail("could not create the height field");
    }
    // Everything starts as unwalkable, and only the leading walkable triangles are offered for
    // marking by slope. Obstacle triangles therefore fill space in the height field without
    // becoming ground.
    std::vector<unsigned char> areas(static_cast<std::size_t>(soup.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), vertexCount,
                            soup.tris.data(), soup.walkableTriangles, areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), vertexCount, soup.tris.data(), areas.data(),
                              soup.TriangleCount(), *solid, cfg.walkableClimb)) {
        return fail("could not rasterise the geometry");
    }
    // The order matters: the first filter can make spans walkable again when they lie within
    // climbing height above ground, and the next two then remove ledges and places too low to
    // stand in. A low obstacle's top may be revived here, which the box marking further down
    // undoes.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("could not build the compact height field");
    }
    // The compact field holds what the later steps need, so the large height field is released
    // before more memory is taken.
    solid.reset();
    // Obstacles are marked before eroding so the agent radius is kept from them too. The mark
    // reaches a little above each box: the tops of rasterised spans are rounded up a cell.
    for (const Box& b : input.obstacles) {
        // With a cell height of 0.1 m, a box from y = 0 to y = 1 is marked from -0.1 to 1.2.
        const float lo[3] = {b.min.x, b.min.y - cfg.ch, b.min.z};
        const float hi[3] = {b.max.x, b.max.y + 2.0f * cfg.ch, b.max.z};
        rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return fail("could not erode the walkable area");
    }
    // The regions are grown from the distance field, so it has to be built first. The border is 0
    // because the map is one tile with no neighbours to join.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("could not build the regions");
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("could not trace the region contours");
    }
    RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
        return fail("could not build the polygon mesh");
    }
    // Recast reports an empty mesh as a success, so it is caught here, where the message can name
    // the agent that does not fit.
    if (mesh->npolys == 0) {
        return fail(
            fmt::format("no walkable area is left for an agent of radius {} m and height "
                        "{} m",
                        s.agent.radius, s.agent.height));
    }
    // Detour keeps vertex indices in 16 bits and has no room for 0xffff vertices or more.
    if (mesh->nverts >= 0xffff) {
        return fail(
            fmt::format("the mesh has {} vertices, more than one tile holds; raise "
                        "cellSize",
                        mesh->nverts));
    }
    // Heights are sampled from the compact field, which is why chf has to live until here.
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return fail("could not build the detail mesh");
    }
    // Recast leaves flags at 0, which Detour's query filter rejects.
    for (int i = 0; i < mesh->npolys; ++i) {
        // One shared area means that queries cost all ground alike.
        mesh->areas[i] = 0;
        mesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params;
    // Leaves the fields not set below at zero, among them the off-mesh links and the tile
    // position.
    std::memset(&params, 0, sizeof params);
    // The parameters borrow the arrays of mesh and detail, so both must stay alive until
    // dtCreateNavMeshData has returned.
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these in metres, unlike the cell counts in cfg.
    params.walkableHeight = s.agent.height;
    params.walkableRadius = s.agent.radius;
    params.walkableClimb = s.agent.maxClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return fail("Detour could not build the tile from the polygon mesh");
    }
    // The buffer comes from Detour's allocator, so it is copied into the vector and handed back
    // through dtFree.
    out.tile.assign(data, data + dataSize);
    dtFree(data);

    // The same check that ReadGraphFile runs, so a tile the loader would refuse fails at bake
    // time. It also supplies the polygon and vertex counts for the report.
    const TileCheck check = ValidateTileData(out.tile);
    if (!check.Ok()) return fail(fmt::format("the baked tile is unsound: {}", check.error));
    out.info.polygonCount = check.polygonCount;
    out.info.vertexCount = check.vertexCount;
    out.info.tileBytes = out.tile.size();
    return out;
}

}  // namespace

// Returns the first problem found, or an empty string. Vertices are checked even when no triangle
// uses them, because they count towards the grid bounds; vertices alone do not count as geometry.
std::string ValidateBakeInput(const BakeInput& input) {
    for (std::size_t i = 0; i < input.vertices.size(); ++i) {
        if (!Usable(input.vertices[i])) {
            return fmt::format("vertex {}: not a finite position within {} m", i,
                               kMaxBakeCoordinate);
        }
    }
    for (std::size_t i = 0; i < input.triangles.size(); ++i) {
        for (std::uint32_t v : input.triangles[i]) {
            if (v >= input.vertices.size()) {
                return fmt::format("triangle {}: vertex {} does not exist ({} vertices)", i, v,
                                   input.vertices.size());
            }
        }
    }
    for (std::size_t i = 0; i < input.walkableBoxes.size(); ++i) {
        if (std::string e = CheckBox(input.walkableBoxes[i], "walkable box", i); !e.empty()) {
            return e;
        }
    }
    for (std::size_t i = 0; i < input.obstacles.size(); ++i) {
        if (std::string e = CheckBox(input.obstacles[i], "obstacle", i); !e.empty()) return e;
    }
    if (input.triangles.empty() && input.walkableBoxes.empty()) {
        return "no walkable geometry (no triangles, quads or walkable boxes)";
    }
    return {};
}

// Bounds are inclusive. The name and agent limits are at least as strict as those in
// GraphFile.cpp, so settings accepted here do not make WriteGraphFile throw over them.
std::string ValidateBakeSettings(const BakeSettings& s) {
    if (s.name.empty() || s.name.size() > graph_file::kMaxNameBytes) {
        return fmt::format("graph name '{}' is not 1 to {} bytes", s.name,
                           graph_file::kMaxNameBytes);
    }
    for (unsigned char c : s.name) {
        if (c < 0x20 || c == 0x7f) return "graph name holds control characters";
    }
    struct Range {
        const char* what;
        float value, lo, hi;
    };
    const AgentParams& a = s.agent;
    // Height stands before max climb because it is the upper limit of that row: a height that is
    // not finite is reported before it is used as a bound.
    const Range ranges[] = {
        {"agent radius", a.radius, 0.0f, 50.0f},
        {"agent height", a.height, 0.01f, 100.0f},
        {"agent max climb", a.maxClimb, 0.0f, a.height},
        {"agent max slope", a.maxSlopeDegrees, 0.0f, 89.0f},
        {"cell size", s.cellSize, 0.02f, 5.0f},
        {"cell height", s.cellHeight, 0.01f, 5.0f},
        {"max edge length", s.maxEdgeLength, 0.0f, 1000.0f},
        {"max edge error", s.maxEdgeError, 0.1f, 5.0f},
        {"min region area", s.minRegionArea, 0.0f, 1.0e6f},
        {"merge region area", s.mergeRegionArea, 0.0f, 1.0e6f},
        {"detail sample distance", s.detailSampleDistance, 0.0f, 100.0f},
        {"detail sample max error", s.detailSampleMaxError, 0.0f, 100.0f},
    };
    for (const Range& r : ranges) {
        if (!std::isfinite(r.value) || r.value < r.lo || r.value > r.hi) {
            return fmt::format("graph '{}': {} {} is outside [{}, {}]", s.name, r.what, r.value,
                               r.lo, r.hi);
        }
    }
    return {};
}

// Each list is preceded by its length, so an element that moves from one list to the next changes
// the hash: a lone box gives counts 1, 0 as walkable and 0, 1 as an obstacle. Reordering elements
// changes it as well, even if the mesh would be the same. A new setting that shapes the mesh has
// to be added here, or old files would still count as current.
std::uint64_t GeometryHash(const BakeInput& input, std::span<const BakeSettings> settings) {
    Fnv64 h;
    h.U64(kBakerVersion);
    h.U64(input.vertices.size());
    for (glm::vec3 v : input.vertices)
        h.Vec(v);
    h.U64(input.triangles.size());
    for (const auto& t : input.triangles) {
        for (std::uint32_t i : t)
            h.U64(i);
    }
    for (const auto* boxes : {&input.walkableBoxes, &input.obstacles}) {
        h.U64(boxes->size());
        for (const Box& b : *boxes) {
            h.Vec(b.min);
            h.Vec(b.max);
        }
    }
    h.U64(settings.size());
    for (const BakeSettings& s : settings) {
        h.U64(s.name.size());
        h.Bytes(s.name.data(), s.name.size());
        for (float f : {s.agent.radius, s.agent.height, s.agent.maxClimb, s.agent.maxSlopeDegrees,
                        s.cellSize, s.cellHeight, s.maxEdgeLength, s.maxEdgeError, s.minRegionArea,
                        s.mergeRegionArea, s.detailSampleDistance, s.detailSampleMaxError}) {
            h.F32(f);
        }
    }
    return h.Value();
}

BakeResult BakeNavMesh(const BakeInput& input, const BakeSettings& settings) {
    return BakeNavMesh(input, std::span<const BakeSettings>(&settings, 1));
}

// Bakes all graphs or delivers no file: bytes is filled only after the last tile has succeeded,
// and the first failure ends the run. Callers must look at error before using the rest.
BakeResult BakeNavMesh(const BakeInput& input, std::span<const BakeSettings> settings) {
    BakeResult result;
    if (settings.empty() || settings.size() > graph_file::kMaxGraphs) {
        result.error = fmt::format("a bake makes 1 to {} graphs, not {}", graph_file::kMaxGraphs,
                                   settings.size());
        return result;
    }
    if (std::string e = ValidateBakeInput(input); !e.empty()) {
        result.error = std::move(e);
        return result;
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (std::string e = ValidateBakeSettings(settings[i]); !e.empty()) {
            result.error = std::move(e);
            return result;
        }
        // Compares with earlier entries only, which finds each pair once; ReadGraphFile refuses
        // duplicate names too.
        for (std::size_t j = 0; j < i; ++j) {
            if (settings[j].name == settings[i].name) {
                result.error = fmt::format("graph name '{}' is used twice", settings[i].name);
                return result;
            }
        }
    }

    // Must follow validation, since AddTriangle indexes the vertices unchecked. It does not depend
    // on the settings, so one soup is enough.
    const Soup soup = MakeSoup(input);
    GraphFileContents contents;
    contents.geometryHash = GeometryHash(input, settings);
    for (const BakeSettings& s : settings) {
        TileBake baked = BakeTile(input, soup, s);
        if (!baked.error.empty()) {
            result.error = fmt::format("graph '{}': {}", s.name, baked.error);
            return result;
        }
        result.graphs.push_back(baked.info);
        // The tile is moved, not copied, so baked.tile must not be read after this.
        contents.graphs.push_back({s.name, s.agent, std::move(baked.tile)});
    }
    result.geometryHash = contents.geometryHash;
    result.bytes = WriteGraphFile(contents);
    return result;
}

}  // namespace lotmerge::nav
