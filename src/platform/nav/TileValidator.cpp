/*
 * Validates one raw Detour tile in a single forward pass and returns either the first problem as
 * text or the tile's counts and bounds. The order matters: the length is tested before the header
 * is copied out, and the header's counts are limited before ComputeLayout turns them into array
 * offsets. CheckHeader then requires those offsets to end exactly at the tile's size, which is
 * what keeps the later array reads inside the span. Only after that are vertices, polygons with
 * their detail meshes, detail vertices and tree nodes read and cross-checked.
 */
#include "platform/nav/TileValidator.h"

#include "platform/nav/Limits.h"

#include <DetourNavMesh.h>
#include <fmt/core.h>

#include <array>
#include <cmath>
#include <cstring>

namespace lotmerge::nav {
namespace {

// Far beyond any lot; keeps every count product and Detour's int offsets far from overflow.
constexpr std::int64_t kMaxCount = 1 << 22;
// Detour walks its tile grid in steps of the tile size around each query box; a tile smaller
// than this would turn one nearest-point query into millions of steps.
constexpr float kMinTileExtent = 0.1f;

// Rounds up to a multiple of 4, the padding between tile sections: 10 becomes 12, and 12 stays 12.
std::uint64_t Align4(std::uint64_t n) {
    return (n + 3u) & ~std::uint64_t{3};
}

// Copies the value out because the span may start at an address not aligned for T. There is no
// bounds check here: the caller must already know that offset + sizeof(T) lies within bytes.
template <typename T>
T ReadAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The limit alone would let NaN through, since every comparison with NaN is false; hence the
// separate isfinite test. A value exactly at the limit passes.
bool Finite3(const float* v) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxGraphCoordinate) return false;
    }
    return true;
}

// Byte offsets from the start of the tile, in storage order. Each section starts where the
// previous one ends, and end is the total size the header implies.
struct Layout {
    std::uint64_t verts = 0, polys = 0, links = 0, detailMeshes = 0, detailVerts = 0,
                  detailTris = 0, bvTree = 0, offMeshCons = 0, end = 0;
};

// Needs counts that are already known to be non-negative, because a negative one would become a
// huge unsigned number here. With a 100-byte header and 4 vertices, verts is 100 and polys is 100
// + 48 = 148.
Layout ComputeLayout(const dtMeshHeader& h) {
    Layout l;
    l.verts = Align4(sizeof(dtMeshHeader));
    l.polys = l.verts + Align4(sizeof(float) * 3 * std::uint64_t(h.vertCount));
    l.links = l.polys + Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount));
    l.detailMeshes = l.links + Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount));
    l.detailVerts =
        l.detailMeshes + Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount));
    l.detailTris = l.detailVerts + Align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount));
    l.bvTree = l.detailTris + Align4(4 * std::uint64_t(h.detailTriCount));
    l.offMeshCons = l.bvTree + Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount));
    l.end = l.offMeshCons + Align4(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount));
    return l;
}

// Returns an empty string when the header is acceptable. The later checks lean on the earlier
// ones, so the count limits have to stay ahead of the ComputeLayout call.
std::string CheckHeader(const dtMeshHeader& h, std::size_t size) {
    struct Count {
        const char* name;
        int value;
    };
    const Count counts[] = {{"polygon", h.polyCount},
                            {"vertex", h.vertCount},
                            {"link", h.maxLinkCount},
                            {"detail mesh", h.detailMeshCount},
                            {"detail vertex", h.detailVertCount},
                            {"detail triangle", h.detailTriCount},
                            {"bounding-volume node", h.bvNodeCount},
                            {"off-mesh connection", h.offMeshConCount}};
    // A coarse limit for all counts first, so that the products in ComputeLayout and the doubling
    // of polyCount below cannot overflow. Tighter limits for single counts follow.
    for (const Count& c : counts) {
        if (c.value < 0 || c.value > kMaxCount) {
            return fmt::format("{} count {} is outside [0, {}]", c.name, c.value, kMaxCount);
        }
    }
    // Polygons refer to vertices and neighbours through 16-bit numbers, so larger counts could not
    // be addressed. At least one polygon and the three corners of a triangle are required.
    if (h.polyCount < 1 || h.polyCount > 0xffff) {
        return fmt::format("polygon count {} is outside [1, 65535]", h.polyCount);
    }
    if (h.vertCount < 3 || h.vertCount > 0xffff) {
        return fmt::format("vertex count {} is outside [3, 65535]", h.vertCount);
    }
    // With no off-mesh connections, the first off-mesh polygon index must lie just past the last
    // ground polygon, which is polyCount itself.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) {
        return fmt::format(
            "tile has off-mesh connections ({} from polygon {}), which are not "
            "supported",
            h.offMeshConCount, h.offMeshBase);
    }
    // ValidateTileData reads detail mesh i together with polygon i, so the two arrays must have
    // equal length.
    if (h.detailMeshCount != h.polyCount) {
        return fmt::format("{} detail meshes for {} polygons", h.detailMeshCount, h.polyCount);
    }
    // Detour ends its list of free links by writing to the last link, so a count of 0 would make
    // it write in front of the array.
    if (h.maxLinkCount < 1) return "tile has room for no links";
    // A binary tree with one leaf per polygon needs at most 2n - 1 nodes: 19 for 10 polygons,
    // where 20 are still accepted. Zero nodes are accepted too.
    if (h.bvNodeCount > 2 * h.polyCount) {
        return fmt::format("{} bounding-volume nodes for {} polygons (at most twice as many)",
                           h.bvNodeCount, h.polyCount);
    }
    const Layout layout = ComputeLayout(h);
    // Equality, not just "large enough": leftover bytes are rejected as well as missing ones.
    if (layout.end != size) {
        return fmt::format("tile data is {} bytes but its header describes {}", size, layout.end);
    }
    if (!Finite3(h.bmin) || !Finite3(h.bmax)) return "tile bounds are not finite coordinates";
    for (int axis = 0; axis < 3; ++axis) {
        if (!(h.bmax[axis] >= h.bmin[axis])) return "tile bounds are inverted";
    }
    // Only x and z, the axes of the tile grid, need a minimum extent. A perfectly flat tile, with
    // equal y bounds, is valid.
    if (h.bmax[0] - h.bmin[0] < kMinTileExtent || h.bmax[2] - h.bmin[2] < kMinTileExtent) {
        return fmt::format("tile covers only {} x {} m", h.bmax[0] - h.bmin[0],
                           h.bmax[2] - h.bmin[2]);
    }
    const float agent[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    for (float v : agent) {
        if (!std::isfinite(v) || v < 0.0f || v > kMaxGraphCoordinate) {
            return "tile agent dimensions are not finite non-negative lengths";
        }
    }
    if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0.0f) {
        return "bounding-volume quantisation factor is not a positive number";
    }
    // The + 1 allows for the upper edge being rounded up. At a factor of 10 per metre, a 100 m
    // extent gives 1001 and fits, while 7000 m gives 70001 and fails.
    for (int axis = 0; axis < 3; ++axis) {
        // Detour quantises query boxes to 16 bits with this factor.
        if ((h.bmax[axis] - h.bmin[axis]) * h.bvQuantFactor + 1.0f > 65535.0f) {
            return "bounding-volume quantisation overflows 16 bits";
        }
    }
    return {};
}

}  // namespace

// Stops at the first problem; on failure the counts and bounds in the result keep their zero
// defaults.
TileCheck ValidateTileData(std::span<const std::uint8_t> tile) {
    TileCheck check;
    if (tile.size() < Align4(sizeof(dtMeshHeader))) {
        check.error =
            fmt::format("tile data is {} bytes, too short for a Detour tile header", tile.size());
        return check;
    }
    const auto h = ReadAt<dtMeshHeader>(tile, 0);
    // Magic and version come before any other header field, because the remaining fields only have
    // their expected meaning in this format. A magic that matches once its bytes are reversed gets
    // its own message, telling a byte-order mismatch from data that is no tile at all.
    if (h.magic != DT_NAVMESH_MAGIC) {
        const auto swapped = static_cast<int>(__builtin_bswap32(static_cast<unsigned>(h.magic)));
        check.error = swapped == DT_NAVMESH_MAGIC
                          ? std::string("tile data was written with the other byte order")
                          : fmt::format("tile magic is 0x{:08x}, not Detour's 0x{:08x}",
                                        static_cast<unsigned>(h.magic),
                                        static_cast<unsigned>(DT_NAVMESH_MAGIC));
        return check;
    }
    if (h.version != DT_NAVMESH_VERSION) {
        check.error = fmt::format("Detour tile version {} is not the supported version {}",
                                  h.version, DT_NAVMESH_VERSION);
        return check;
    }
    check.error = CheckHeader(h, tile.size());
    if (!check.Ok()) return check;
    const Layout layout = ComputeLayout(h);

    // The stride of 12 bytes is three packed floats and must agree with the vertex size used in
    // ComputeLayout.
    for (int i = 0; i < h.vertCount; ++i) {
        const auto v = ReadAt<std::array<float, 3>>(tile, layout.verts + 12u * std::uint64_t(i));
        if (!Finite3(v.data())) {
            check.error = fmt::format("vertex {} is not a finite coordinate", i);
            return check;
        }
    }

    bool anyWalkable = false;
    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = ReadAt<dtPoly>(tile, layout.polys + sizeof(dtPoly) * std::uint64_t(i));
        if (p.getType() != DT_POLYTYPE_GROUND) {
            check.error = fmt::format("polygon {} has type {}, only ground polygons are supported",
                                      i, p.getType());
            return check;
        }
        // The upper limit is the length of the polygon's fixed verts and neis arrays, so it has to
        // hold before the loop below indexes them.
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) {
            check.error = fmt::format("polygon {} has {} corners (3 to {})", i, p.vertCount,
                                      DT_VERTS_PER_POLYGON);
            return check;
        }
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) {
                check.error = fmt::format("polygon {} corner {} is vertex {}, the tile has {}", i,
                                          j, p.verts[j], h.vertCount);
                return check;
            }
            // Neighbours are stored as index + 1, with 0 for no neighbour. In a tile of 4
            // polygons, 4 means polygon 3 and passes, while 5 means polygon 4 and fails.
            const unsigned nei = p.neis[j];
            // Edges flagged as leading to a neighbour tile stay unconnected in a one-tile mesh.
            if (nei != 0 && (nei & DT_EXT_LINK) == 0 && nei - 1 >= unsigned(h.polyCount)) {
                check.error = fmt::format("polygon {} edge {} leads to polygon {}, the tile has {}",
                                          i, j, nei - 1, h.polyCount);
                return check;
            }
        }
        // Single polygons may have no flags, but Detour's query filter accepts a polygon only if
        // it shares a flag with the filter, so a tile where all are 0 could never yield a path.
        anyWalkable = anyWalkable || p.flags != 0;

        const auto d = ReadAt<dtPolyDetail>(
            tile, layout.detailMeshes + sizeof(dtPolyDetail) * std::uint64_t(i));
        // The sums are made in 64 bits because the bases are 32-bit: 0xffffffff + 1 would wrap to
        // 0 and pass.
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount)) {
            check.error =
                fmt::format("detail mesh of polygon {} reaches past the detail arrays", i);
            return check;
        }
        if (d.triCount == 0) {
            check.error = fmt::format("detail mesh of polygon {} has no triangles", i);
            return check;
        }
        // Detour's closest-point search walks the detail edges flagged as polygon boundary
        // and dereferences the nearest one it found, so there must be one.
        bool hasBoundaryEdge = false;
        for (int t = 0; t < d.triCount; ++t) {
            // Each detail triangle takes 4 bytes: three corner indices, then the flags of its
            // edges. With triBase 10, triangle 2 starts 48 bytes into the section.
            const std::uint64_t at = layout.detailTris + 4u * (std::uint64_t(d.triBase) + t);
            for (int edge = 0; edge < 3; ++edge) {
                hasBoundaryEdge = hasBoundaryEdge || (dtGetDetailTriEdgeFlags(tile[at + 3], edge) &
                                                      DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
            for (int k = 0; k < 3; ++k) {
                const unsigned index = tile[at + k];
                // Indices below p.vertCount name the polygon's own corners, and higher ones its
                // detail vertices. For 4 corners and 2 detail vertices, 0 to 5 are valid and 6
                // fails, as 6 - 4 is not below 2. Testing the corners first keeps the unsigned
                // subtraction from wrapping.
                if (index >= p.vertCount && index - p.vertCount >= d.vertCount) {
                    check.error =
                        fmt::format("detail triangle {} of polygon {} uses vertex {} of {}", t, i,
                                    index, p.vertCount + d.vertCount);
                    return check;
                }
            }
        }
        if (!hasBoundaryEdge) {
            check.error =
                fmt::format("detail mesh of polygon {} marks no edge as polygon boundary", i);
            return check;
        }
    }
    if (!anyWalkable) {
        check.error = "no polygon has walkable flags (all flags are 0)";
        return check;
    }

    // Goes through the whole array, including detail vertices that no polygon refers to.
    for (int i = 0; i < h.detailVertCount; ++i) {
        const auto v =
            ReadAt<std::array<float, 3>>(tile, layout.detailVerts + 12u * std::uint64_t(i));
        if (!Finite3(v.data())) {
            check.error = fmt::format("detail vertex {} is not a finite coordinate", i);
            return check;
        }
    }

    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto node =
            ReadAt<dtBVNode>(tile, layout.bvTree + sizeof(dtBVNode) * std::uint64_t(i));
        // A node with i >= 0 is a leaf naming a polygon. A negative i is the distance to jump
        // ahead when the query box misses the node: node 3 with -5 continues at node 8. Landing
        // exactly on bvNodeCount is allowed, as that ends the walk. The 64-bit subtraction also
        // copes with the lowest int, whose negation would overflow.
        if (node.i >= 0) {
            if (node.i >= h.polyCount) {
                check.error = fmt::format(
                    "bounding-volume node {} names polygon {}, the tile has "
                    "{}",
                    i, node.i, h.polyCount);
                return check;
            }
        } else if (std::int64_t(i) - std::int64_t(node.i) > h.bvNodeCount) {
            check.error = fmt::format("bounding-volume node {} skips past the end of the tree", i);
            return check;
        }
    }

    check.polygonCount = h.polyCount;
    check.vertexCount = h.vertCount;
    check.boundsMin = {h.bmin[0], h.bmin[1], h.bmin[2]};
    check.boundsMax = {h.bmax[0], h.bmax[1], h.bmax[2]};
    return check;
}

}  // namespace lotmerge::nav
