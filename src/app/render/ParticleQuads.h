#pragma once
// The particles of one frame as the renderer draws them: round, camera-facing quads with a
// world position, a size and a colour whose alpha fades them.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace lotmerge::app::gfx {

struct ParticleQuad {
    glm::vec3 position{0.0f};  // world centre
    float size = 1.0f;         // world units across
    glm::vec4 colour{1.0f};    // linear RGB 0..1, alpha 0 (invisible) .. 1
};

}  // namespace lotmerge::app::gfx
