#pragma once
// Draws a DrawList with OpenGL: one instanced draw per primitive kind, lit by the list's sun
// (Lambert, masked by a shadow map) and a sky/ground ambient share, in linear light with sRGB
// output; then the list's particles. Needs a current GL 3.3 core (or ES 3.0) context for its
// whole life.

#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/DrawList.h"
#include "app/render/Gl.h"
#include "app/render/ParticleRenderer.h"

namespace lotmerge::app::gfx {

// A rectangle of the framebuffer in pixels, origin at the bottom-left (OpenGL's convention).
struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

class Renderer {
public:
    // Full draws with a shadow map and 4x multisampling (through a multisampled framebuffer of
    // its own when the bound one has no samples); fast leaves both out, for machines whose
    // frames run long.
    enum class Quality { Full, Fast };

    // Throws std::runtime_error when a shader does not build.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears `view` of the bound framebuffer to the list's clear colour and draws the list
    // into it; the rest of the framebuffer is left alone.
    void Render(const DrawList& list, const ViewRect& view);

    void SetQuality(Quality quality) { _quality = quality; }
    Quality GetQuality() const { return _quality; }

    // Primitives drawn by the last Render.
    std::size_t LastPrimitiveCount() const { return _lastCount; }

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    static constexpr GLsizei kShadowMapSize = 1024;

    static constexpr GLsizei kSamples = 4;

    void MakeShadowMap();
    bool UseMultisampleTarget(glm::ivec2 size);
    void ReleaseMultisampleTarget();
    void DrawScene(const DrawList& list, const ViewRect& view);
    void DrawInstances(const std::array<std::size_t, kPrimitiveKindCount>& counts,
                       const std::array<std::size_t, kPrimitiveKindCount>& first, bool castersOnly);

    Quality _quality = Quality::Full;
    GLuint _program = 0;
    GLint _viewProjection = -1;
    GLint _lightDirection = -1;
    GLint _lightColour = -1;
    GLint _ambient = -1;
    GLint _skyAmbient = -1;
    GLint _groundAmbient = -1;
    GLint _shadowMatrix = -1;
    GLint _shadowsOn = -1;
    GLint _shadowTexel = -1;
    GLint _shadowBias = -1;
    GLuint _shadowProgram = 0;
    GLint _shadowViewProjection = -1;
    GLuint _shadowMap = 0;
    GLuint _shadowFramebuffer = 0;
    bool _shadowMapUsable = false;
    GLuint _multisampleFramebuffer = 0;
    GLuint _multisampleColour = 0;
    GLuint _multisampleDepth = 0;
    glm::ivec2 _multisampleSize{0, 0};
    bool _multisampleBroken = false;  // the driver offers none: draw straight
    GLuint _instances = 0;
    std::size_t _instanceCapacity = 0;  // floats
    std::array<Mesh, kPrimitiveKindCount> _meshes{};
    std::vector<float> _staging;
    std::size_t _lastCount = 0;
    ParticleRenderer _particles;
};

}  // namespace lotmerge::app::gfx
