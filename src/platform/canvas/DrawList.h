#pragma once
// What a canvas frame draws: triangles in view pixels (origin bottom-left, y up), textured
// from the one canvas atlas (Atlas.h) and tinted per vertex with straight (not premultiplied)
// alpha, in painter's order. A front end draws it as one batch over the world.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace lotmerge::canvas {

struct DrawVertex {
    glm::vec2 position{0.0f};  // view pixels
    glm::vec2 uv{0.0f};        // atlas texture coordinates, (0, 0) top-left
    std::uint8_t rgba[4] = {255, 255, 255, 255};
};

struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    glm::ivec2 viewSize{0};
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace lotmerge::canvas
