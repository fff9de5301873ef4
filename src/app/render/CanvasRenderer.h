#pragma once
// Draws the user-interface canvases over the world: every enabled canvas, back to front, laid
// out for the view's own pixel size (so texts are rasterised at the size they show and stay
// crisp), as one textured, alpha-blended triangle batch from the assets' atlas. Uses only what
// OpenGL ES 3.0 also has. Needs a current GL context for its whole life.

#include <cstdint>

#include "app/render/Gl.h"
#include "app/render/Renderer.h"
#include "platform/canvas/DrawList.h"

namespace lotmerge::canvas {
class Assets;
}

namespace lotmerge::app::gfx {

class CanvasRenderer {
public:
    // Throws std::runtime_error when the shader does not build.
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Lays out and draws every canvas into `view` of the bound framebuffer (over what is
    // there); draws nothing without canvas assets.
    void Draw(const ViewRect& view);

    // Triangles drawn by the last Draw.
    std::size_t LastTriangleCount() const { return _list.indices.size() / 3; }

private:
    void Upload(canvas::Assets& assets);

    GLuint _program = 0;
    GLint _viewSize = -1;
    GLint _atlas = -1;
    GLuint _vao = 0;
    GLuint _vertices = 0;
    GLuint _indices = 0;
    GLuint _texture = 0;
    std::size_t _vertexCapacity = 0;
    std::size_t _indexCapacity = 0;
    std::uint64_t _uploadedFrom = 0;  // Assets::Id of the texture's pixels
    std::uint64_t _uploadedVersion = 0;
    canvas::DrawList _list;
};

}  // namespace lotmerge::app::gfx
