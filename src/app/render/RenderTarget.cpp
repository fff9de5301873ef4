/*
 * Draws into renderbuffers instead of a window: the constructor tries four samples per pixel first
 * and falls back to one, and ReadPixels brings the colour back to the CPU. Both attempts go
 * through Make, which starts by releasing whatever the attempt before it created. A multisampled
 * target also owns a second, single-sampled framebuffer, and a nonzero _resolveFramebuffer is what
 * tells ReadPixels to resolve first.
 */
#include "app/render/RenderTarget.h"

#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace lotmerge::app::gfx {

RenderTarget::RenderTarget(glm::ivec2 size) : _size(size) {
    if (size.x <= 0 || size.y <= 0)
        throw std::runtime_error(fmt::format("render target of {}x{} pixels", size.x, size.y));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples >= 4 && Make(4)) return;
    if (!Make(1)) {
        // Make leaves the framebuffer that failed bound, so its status can still be read here.
        // That has to happen before Release, which deletes the framebuffer and thereby unbinds it.
        // Release is called by hand because a constructor that throws never gets its destructor
        // run.
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw std::runtime_error(fmt::format("offscreen framebuffer incomplete (0x{:x})", status));
    }
}

bool RenderTarget::Make(int samples) {
    Release();
    _samples = samples;
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colour);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    // A sample count of 0 asks for ordinary single-sampled storage, so one call serves both cases.
    // Colour and depth must use the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, _size.x,
                                     _size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, _size.x, _size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
        glGenFramebuffers(1, &_resolveFramebuffer);
        glGenRenderbuffers(1, &_resolveColour);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _size.x, _size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _resolveColour);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void RenderTarget::Release() {
    // GL ignores the name 0 here, so parts that were not made need no check. Zeroing the fields
    // afterwards lets Make and the destructor call this repeatedly.
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_colour);
    glDeleteRenderbuffers(1, &_depth);
    glDeleteFramebuffers(1, &_resolveFramebuffer);
    glDeleteRenderbuffers(1, &_resolveColour);
    _framebuffer = _colour = _depth = _resolveFramebuffer = _resolveColour = 0;
}

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void RenderTarget::BindDefault() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    const auto width = static_cast<std::size_t>(_size.x);
    const auto height = static_cast<std::size_t>(_size.y);
    std::vector<std::uint8_t> bottomUp(width * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    // glReadPixels cannot read a multisampled framebuffer, so the samples are first blitted into
    // the single-sampled copy, which then becomes the read source.
    if (_resolveFramebuffer != 0) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; pictures start at the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // For a picture 2 pixels wide and 3 high the stride is 8 bytes, and row 0 is copied from byte
    // offset 16, the last row GL delivered.
    const std::size_t stride = width * 4;
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(topDown.data() + row * stride, bottomUp.data() + (height - 1 - row) * stride,
                    stride);
    return topDown;
}

}  // namespace lotmerge::app::gfx
