#pragma once
// Checks one Detour navigation-mesh tile (the bytes dtCreateNavMeshData writes) before Detour
// sees it. Detour trusts its input completely: a bad count or index in a tile makes it read or
// write out of bounds. Every count, size, index and float a loaded mesh relies on is checked
// here; only single tiles without off-mesh connections (what our baker writes) are accepted.

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>

namespace lotmerge::nav {

struct TileCheck {
    std::string error;  // empty when the tile is sound; otherwise what is wrong and where
    int polygonCount = 0;
    int vertexCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    bool Ok() const { return error.empty(); }
};

TileCheck ValidateTileData(std::span<const std::uint8_t> tile);

}  // namespace lotmerge::nav
