/*
 * Tests the binary navigation graph file: writing, reading back and refusing damaged data. Most
 * tests start from baked bytes, patch them at known offsets and call ResealGraphFile, so that the
 * size and checksum match again and the deeper checks are reached. ReadGraphFile must then report
 * the fault, and PathService must refuse the same bytes without keeping a graph or an id. The
 * offset helpers mirror the file's records and Detour's tile layout, so a change to either must be
 * carried over here.
 */
#include "platform/nav/GraphFile.h"

#include "platform/log/Log.h"
#include "platform/nav/NavTestMaps.h"
#include "platform/nav/PathService.h"
#include "platform/nav/TileValidator.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>

namespace lotmerge::nav {
namespace {

using testing::BakedLLot;

// Offset of the first graph's tile data, which follows the file header and that graph's record
// header.
constexpr std::size_t kTile = graph_file::kHeaderSize + graph_file::kRecordHeaderSize;

// Returns a copy, so a test can damage its bytes without touching the shared bake result.
std::vector<std::uint8_t> Baked(bool twoGraphs = false) {
    return BakedLLot(twoGraphs).bytes;
}

// Copies through memcpy because an offset in a byte buffer need not be aligned for T. Neither this
// nor Poke checks bounds, so the caller must keep at + sizeof(T) within the buffer.
template <typename T>
T Peek(const std::vector<std::uint8_t>& b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}
// T is often spelled out by the caller, since it decides how many bytes are overwritten: a plain 0
// would otherwise write an int.
template <typename T>
void Poke(std::vector<std::uint8_t>& b, std::size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

dtMeshHeader TileHeader(const std::vector<std::uint8_t>& b) {
    return Peek<dtMeshHeader>(b, kTile);
}
// Offsets of the Detour arrays of the first graph's tile, as dtCreateNavMeshData lays them out.
std::size_t Align4(std::size_t n) {
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8. Detour pads each array of a
    // tile this way.
    return (n + 3) & ~std::size_t{3};
}
// Polygons follow the tile header and the vertices, which take 12 bytes each as three floats.
std::size_t PolysAt(const dtMeshHeader& h) {
    return kTile + Align4(sizeof(dtMeshHeader)) + Align4(12 * std::size_t(h.vertCount));
}
// The link array lies between the polygons and the detail meshes, sized by maxLinkCount.
std::size_t DetailMeshesAt(const dtMeshHeader& h) {
    return PolysAt(h) + Align4(sizeof(dtPoly) * std::size_t(h.polyCount)) +
           Align4(sizeof(dtLink) * std::size_t(h.maxLinkCount));
}
// Detail vertices, again three floats each, come before the detail triangles.
std::size_t DetailTrisAt(const dtMeshHeader& h) {
    return DetailMeshesAt(h) + Align4(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount)) +
           Align4(12 * std::size_t(h.detailVertCount));
}
// A detail triangle is four bytes: three vertex indices and one byte of edge flags.
std::size_t BvTreeAt(const dtMeshHeader& h) {
    return DetailTrisAt(h) + Align4(4 * std::size_t(h.detailTriCount));
}

TEST(GraphFileTest, BakedFileReadsBackWithItsGraphsAndHash) {
    const BakeResult& baked = BakedLLot(true);
    const GraphFileReadResult read = ReadGraphFile(baked.bytes);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.contents.geometryHash, baked.geometryHash);
    ASSERT_EQ(read.contents.graphs.size(), 2u);
    EXPECT_EQ(read.contents.graphs[0].name, "walker");
    EXPECT_EQ(read.contents.graphs[1].name, "car");
    EXPECT_FLOAT_EQ(read.contents.graphs[1].agent.radius, 1.0f);
    // Writing the parsed contents again must give identical bytes, so the reader loses nothing
    // that the writer stores.
    EXPECT_EQ(WriteGraphFile(read.contents), baked.bytes);
}

TEST(GraphFileTest, CorruptedFilesAreRejectedWithWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> corrupt;
        bool reseal;  // patched on purpose past the checksum, to reach the deeper checks
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Literal offsets: the version is at 4, the graph count at 16 and the first record at 32.
    // Within a record the name takes 32 bytes, the agent radius is at 32 and the tile size at 48.
    // In areaAndtype the upper two bits are the polygon type, so 0x40 turns ground into an
    // off-mesh connection. A bounding-volume node with i of zero or more is a leaf naming a
    // polygon; a negative i is an escape offset, hence the separate cases for 5000 and -100000.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, false, "too short"},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, true, "not a navigation graph file"},
        {"newer version", [](auto& b) { Poke<std::uint16_t>(b, 4, 2); }, true, "format version 2"},
        {"truncated", [](auto& b) { b.erase(b.end() - 4, b.end()); }, false, "truncated or padded"},
        {"flipped byte", [](auto& b) { b[b.size() / 2] ^= 0x10; }, false, "checksum mismatch"},
        {"no graphs", [](auto& b) { Poke<std::uint32_t>(b, 16, 0); }, true, "graph count 0"},
        {"more graphs than stored", [](auto& b) { Poke<std::uint32_t>(b, 16, 2); }, true,
         "graph 1: record header"},
        {"trailing bytes", [](auto& b) { b.insert(b.end(), 8, 0); }, true, "8 unused bytes"},
        {"unterminated name", [](auto& b) { std::memset(b.data() + 32, 'a', 32); }, true,
         "not NUL-terminated"},
        {"agent radius NaN", [nan](auto& b) { Poke<float>(b, 32 + 32, nan); }, true,
         "graph 0 ('walker'): agent parameters are not finite"},
        {"tile size past the end", [](auto& b) { Poke<std::uint32_t>(b, 32 + 48, 1u << 20); }, true,
         "run past the end"},
        {"tile of the other byte order",
         [](auto& b) {
             Poke<std::uint32_t>(b, kTile, __builtin_bswap32(Peek<std::uint32_t>(b, kTile)));
         },
         true, "other byte order"},
        {"old Detour version", [](auto& b) { Poke<int>(b, kTile + 4, 6); }, true,
         "Detour tile version 6"},
        {"vertex count beyond the data",
         [](auto& b) {
             // One vertex more makes the sizes computed from the header disagree with the stored
             // tile size.
             Poke<int>(b, kTile + offsetof(dtMeshHeader, vertCount), TileHeader(b).vertCount + 1);
         },
         true, "its header describes"},
        {"negative link count",
         [](auto& b) { Poke<int>(b, kTile + offsetof(dtMeshHeader, maxLinkCount), -1); }, true,
         "link count -1"},
        {"NaN bounds",
         [nan](auto& b) { Poke<float>(b, kTile + offsetof(dtMeshHeader, bmax), nan); }, true,
         "bounds are not finite"},
        {"polygon corner out of range",
         [](auto& b) {
             Poke<std::uint16_t>(b, PolysAt(TileHeader(b)) + offsetof(dtPoly, verts), 0xfff0);
         },
         true, "polygon 0 corner 0 is vertex 65520"},
        {"polygon neighbour out of range",
         [](auto& b) {
             // Detour stores an inner neighbour as polygon index plus one and marks tile borders
             // with 0x8000. 0x7000 lacks that bit, so it is read as an inner link to polygon
             // 28671.
             Poke<std::uint16_t>(b, PolysAt(TileHeader(b)) + offsetof(dtPoly, neis), 0x7000);
         },
         true, "polygon 0 edge 0 leads to polygon"},
        {"polygon with seven corners",
         [](auto& b) { b[PolysAt(TileHeader(b)) + offsetof(dtPoly, vertCount)] = 7; }, true,
         "polygon 0 has 7 corners"},
        {"off-mesh polygon type",
         [](auto& b) { b[PolysAt(TileHeader(b)) + offsetof(dtPoly, areaAndtype)] |= 0x40; }, true,
         "only ground polygons"},
        {"no walkable flags",
         [](auto& b) {
             const dtMeshHeader h = TileHeader(b);
             // All polygons are cleared, because the error is raised only when none has flags
             // left.
             for (int i = 0; i < h.polyCount; ++i) {
                 Poke<std::uint16_t>(
                     b, PolysAt(h) + sizeof(dtPoly) * std::size_t(i) + offsetof(dtPoly, flags), 0);
             }
         },
         true, "no polygon has walkable flags"},
        {"detail mesh past its arrays",
         [](auto& b) {
             Poke<std::uint32_t>(b, DetailMeshesAt(TileHeader(b)) + offsetof(dtPolyDetail, triBase),
                                 1u << 30);
         },
         true, "detail mesh of polygon 0 reaches past"},
        {"detail triangle vertex out of range",
         [](auto& b) { b[DetailTrisAt(TileHeader(b))] = 200; }, true,
         "detail triangle 0 of polygon 0"},
        {"detail triangles without boundary edges",
         [](auto& b) {
             const dtMeshHeader h = TileHeader(b);
             // Byte 3 of each detail triangle holds its edge flags, and clearing them all leaves
             // no boundary edge marked.
             for (int i = 0; i < h.detailTriCount; ++i)
                 b[DetailTrisAt(h) + 4 * std::size_t(i) + 3] = 0;
         },
         true, "marks no edge as polygon boundary"},
        {"bounding-volume leaf out of range",
         [](auto& b) { Poke<int>(b, BvTreeAt(TileHeader(b)) + offsetof(dtBVNode, i), 5000); }, true,
         "bounding-volume node 0 names polygon 5000"},
        {"bounding-volume escape past the end",
         [](auto& b) { Poke<int>(b, BvTreeAt(TileHeader(b)) + offsetof(dtBVNode, i), -100000); },
         true, "skips past the end"},
    };
    // The refused loads below log errors on purpose, and the sink still receives them with the
    // console off.
    log::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        // Each case begins with fresh bytes, so one corruption cannot hide another.
        std::vector<std::uint8_t> bytes = Baked();
        c.corrupt(bytes);
        if (c.reseal) {
            ASSERT_TRUE(ResealGraphFile(bytes)) << c.what;
        }
        const GraphFileReadResult read = ReadGraphFile(bytes);
        EXPECT_FALSE(read.Ok()) << c.what;
        EXPECT_NE(read.error.find(c.message), std::string::npos)
            << c.what << ": got \"" << read.error << "\"";

        // The store refuses it the same way and keeps what it had.
        PathService service;
        std::vector<GraphId> ids;
        // Must exist before AddGraphs runs, to receive the error logged there.
        log::CaptureSink sink;
        const GraphLoadResult loaded = service.AddGraphs(bytes, "lot.nav", ids);
        EXPECT_FALSE(loaded.Ok()) << c.what;
        EXPECT_EQ(loaded.error.rfind("lot.nav: ", 0), 0u) << loaded.error;
        EXPECT_TRUE(sink.Contains(log::Level::Error, c.message)) << c.what;
        EXPECT_TRUE(ids.empty());
        EXPECT_EQ(service.GraphCount(), 0u);
    }
}

TEST(GraphFileTest, EveryTruncationIsRejected) {
    const std::vector<std::uint8_t> whole = Baked(true);
    // Stops one byte short of the full size, since the whole file is valid.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(size));
        ResealGraphFile(part);  // even with a matching size and checksum
        EXPECT_FALSE(ReadGraphFile(part).Ok()) << size;
    }
}

TEST(GraphFileTest, BadSecondGraphLeavesTheStoreUntouched) {
    std::vector<std::uint8_t> bytes = Baked(true);
    // Break the second graph's tile magic.
    const std::size_t firstTile = Peek<std::uint32_t>(bytes, 32 + 48);
    bytes[kTile + firstTile + graph_file::kRecordHeaderSize] ^= 0xff;
    ASSERT_TRUE(ResealGraphFile(bytes));
    log::SetConsoleEnabled(false);
    PathService service;
    std::vector<GraphId> ids;
    ASSERT_TRUE(service.AddGraphs(Baked(), "first", ids).Ok());
    // Graph 0 of this file is intact, yet it must not be added either: a file loads completely or
    // not at all.
    const GraphLoadResult loaded = service.AddGraphs(bytes, "second", ids);
    EXPECT_NE(loaded.error.find("second: graph 1 ('car'): tile magic"), std::string::npos)
        << loaded.error;
    EXPECT_EQ(service.GraphCount(), 1u);
    EXPECT_EQ(ids.size(), 1u);
}

TEST(GraphFileTest, WriterRefusesContentsBeyondTheFormat) {
    GraphFileContents none;
    EXPECT_THROW(WriteGraphFile(none), std::invalid_argument);
    GraphFileContents longName;
    // A name of 32 characters fills the 32-byte field and leaves no room for the terminating NUL,
    // so 31 is the longest.
    longName.graphs.push_back({std::string(32, 'n'), {}, {}});
    EXPECT_THROW(WriteGraphFile(longName), std::invalid_argument);
    GraphFileContents oddTile;
    oddTile.graphs.push_back({"a", {}, std::vector<std::uint8_t>(3)});
    EXPECT_THROW(WriteGraphFile(oddTile), std::invalid_argument);
}

TEST(GraphFileTest, Crc32MatchesTheStandardCheckValue) {
    const char text[] = "123456789";
    // The length is 9, not sizeof text, which would include the terminating NUL and change the
    // checksum.
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(text), 9}), 0xCBF43926u);
}

}  // namespace
}  // namespace lotmerge::nav
