#pragma once
// An offscreen framebuffer of a fixed size (RGBA8 colour, 24-bit depth), for screenshots and
// tests. It draws with 4x multisampling where the driver offers it (single samples where not)
// and resolves when read. Needs a current GL context for its whole life.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/Gl.h"

namespace lotmerge::app::gfx {

class RenderTarget {
public:
    // Throws std::runtime_error when the driver cannot make the framebuffer.
    explicit RenderTarget(glm::ivec2 size);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    glm::ivec2 Size() const { return _size; }
    // Binds it for drawing (and reading).
    void Bind() const;
    static void BindDefault();
    // Samples per pixel it draws with (1: no multisampling).
    int Samples() const { return _samples; }
    // The colour pixels as RGBA, rows from the top of the picture down.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    glm::ivec2 _size;
    GLuint _framebuffer = 0;
    GLuint _colour = 0;
    GLuint _depth = 0;
    int _samples = 1;
    // The single-sampled copy a multisampled target resolves into before it is read.
    GLuint _resolveFramebuffer = 0;
    GLuint _resolveColour = 0;

    bool Make(int samples);
    void Release();
};

}  // namespace lotmerge::app::gfx
