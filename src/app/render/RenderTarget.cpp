#include "app/render/RenderTarget.h"

#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace lotmerge::app::gfx {

RenderTarget::RenderTarget(glm::ivec2 size) : _size(size) {
    if (size.x <= 0 || size.y <= 0)
        throw std::runtime_error(fmt::format("render target of {}x{} pixels", size.x, size.y));
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colour);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_colour);
        glDeleteRenderbuffers(1, &_depth);
        throw std::runtime_error(fmt::format("offscreen framebuffer incomplete (0x{:x})", status));
    }
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_colour);
    glDeleteRenderbuffers(1, &_depth);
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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; pictures start at the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t stride = width * 4;
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(topDown.data() + row * stride, bottomUp.data() + (height - 1 - row) * stride,
                    stride);
    return topDown;
}

}  // namespace lotmerge::app::gfx
