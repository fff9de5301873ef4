#pragma once
// The navigation graph file: one map's baked Detour meshes, one per kind of agent, in a small
// container of ours. All numbers little-endian.
//
//   File header, 32 bytes
//     0  char[4]   magic "LMNV"
//     4  u16       format version, 1
//     6  u16       header size, 32
//     8  u64       geometry hash of the map's walkable geometry and bake settings
//                  (GeometryHash in NavBaker.h); a differing hash means the mesh is stale
//    16  u32       graph count, 1 to 16
//    20  u32       file size in bytes
//    24  u32       CRC-32 (IEEE) of the whole file, computed with this field set to 0
//    28  u32       reserved, 0
//   Then per graph a 64-byte record header followed by its tile data:
//     0  char[32]  graph name, UTF-8, NUL-padded, 1 to 31 bytes, unique within the file
//    32  f32 x 4   agent radius, height, max climb (metres), max slope (degrees)
//    48  u32       tile data size in bytes, a multiple of 4
//    52  u32 x 3   reserved, 0
//    64  ...       one Detour tile as dtCreateNavMeshData writes it (Detour format version 7)
//
// Reading checks every field and the tile itself (TileValidator.h), so whatever it accepts is
// safe to hand to Detour.

#include "platform/nav/AgentParams.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lotmerge::nav {

namespace graph_file {
inline constexpr char kMagic[4] = {'L', 'M', 'N', 'V'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kRecordHeaderSize = 64;
inline constexpr std::size_t kMaxNameBytes = 31;
inline constexpr std::uint32_t kMaxGraphs = 16;
inline constexpr std::size_t kMaxTileBytes = std::size_t{64} << 20;
// Byte offsets of header fields that tests and tools patch.
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kHashOffset = 8;
inline constexpr std::size_t kGraphCountOffset = 16;
inline constexpr std::size_t kFileSizeOffset = 20;
inline constexpr std::size_t kChecksumOffset = 24;
}  // namespace graph_file

// One graph as stored: its name, the agent it was baked for and its Detour tile.
struct GraphRecord {
    std::string name;
    AgentParams agent;
    std::vector<std::uint8_t> tileData;
};

struct GraphFileContents {
    std::uint64_t geometryHash = 0;
    std::vector<GraphRecord> graphs;
};

struct GraphFileReadResult {
    GraphFileContents contents;
    std::string error;  // empty on success; otherwise what is wrong and at which byte or graph

    bool Ok() const { return error.empty(); }
};

// Throws std::invalid_argument when the contents break the limits above (a program fault: the
// baker checks its input first).
std::vector<std::uint8_t> WriteGraphFile(const GraphFileContents& contents);

GraphFileReadResult ReadGraphFile(std::span<const std::uint8_t> bytes);

// Rewrites the size and checksum fields after the bytes were patched on purpose (tests, the
// fuzzer). False when the bytes are too short to hold a header.
bool ResealGraphFile(std::vector<std::uint8_t>& bytes);

// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace lotmerge::nav
