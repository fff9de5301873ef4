#pragma once
// Draws a draw list's particles as camera-facing quads in one instanced draw: alpha-blended,
// tested against the depth the primitives left, writing none. Needs a current GL 3.3 core (or
// ES 3.0) context for its whole life.

#include <cstddef>

#include "app/render/DrawList.h"
#include "app/render/Gl.h"

namespace lotmerge::app::gfx {

struct ViewRect;

class ParticleRenderer {
public:
    // Throws std::runtime_error when the shader does not build.
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Into the view of the bound framebuffer, over what is there.
    void Render(const DrawList& list, const ViewRect& view);
    std::size_t LastParticleCount() const { return _lastCount; }

private:
    GLuint _program = 0;
    GLint _viewProjection = -1;
    GLint _cameraRight = -1;
    GLint _cameraUp = -1;
    GLuint _vao = 0;
    GLuint _corners = 0;
    GLuint _instances = 0;
    std::size_t _capacity = 0;  // quads
    std::size_t _lastCount = 0;
};

}  // namespace lotmerge::app::gfx
