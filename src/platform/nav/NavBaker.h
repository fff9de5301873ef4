#pragma once
// Bakes navigation meshes with Recast from a map's walkable geometry into a graph file
// (GraphFile.h): one single-tile Detour mesh per settings entry, every polygon walkable
// (flag 1, area 0). The content pipeline and lotmerge-bake call this.

#include "platform/nav/BakeInput.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lotmerge::nav {

struct BakedGraphInfo {
    std::string name;
    int polygonCount = 0;
    int vertexCount = 0;
    std::size_t tileBytes = 0;
};

struct BakeResult {
    std::vector<std::uint8_t> bytes;  // the graph file; empty on error
    std::string error;                // empty on success; otherwise what is wrong and where
    std::uint64_t geometryHash = 0;
    std::vector<BakedGraphInfo> graphs;

    bool Ok() const { return error.empty(); }
};

BakeResult BakeNavMesh(const BakeInput& input, const BakeSettings& settings);
// One graph per settings entry, 1 to 16 of them, names unique.
BakeResult BakeNavMesh(const BakeInput& input, std::span<const BakeSettings> settings);

// Hash of the geometry, the settings and the baker's own version, as stored in the graph file.
// A mesh whose stored hash differs from the hash of the map's current geometry is stale.
std::uint64_t GeometryHash(const BakeInput& input, std::span<const BakeSettings> settings);

// What is wrong with the input or settings ("obstacle 3: min is not below max"); empty if sound.
std::string ValidateBakeInput(const BakeInput& input);
std::string ValidateBakeSettings(const BakeSettings& settings);

}  // namespace lotmerge::nav
