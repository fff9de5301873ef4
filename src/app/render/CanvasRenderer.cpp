/*
 * Draws all canvases over the game's view as one batch of textured triangles. Draw collects their
 * vertices and indices into a single list, brings the atlas texture up to date through Upload,
 * streams the list into two growing buffers and issues one draw call. The constructor sets up the
 * program, vertex layout and texture that Draw relies on. Construction, drawing and destruction
 * all need the OpenGL context to be current.
 */
#include "app/render/CanvasRenderer.h"

#include <cstddef>

#include "app/render/Shaders.h"
#include "platform/canvas/Canvas.h"

namespace lotmerge::app::gfx {

namespace {

// Positions come in as pixels of the view and leave in clip space, where each axis runs from -1 to
// 1: in a view 1,920 wide, x = 480 becomes 480 / 1920 * 2 - 1 = -0.5. The y axis is not flipped,
// so y = 0 is the bottom edge.
const char* const kCanvasVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uViewSize;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uViewSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCanvasFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
    fragColour = texture(uAtlas, vUv) * vColour;
}
)";

// With a buffer bound, OpenGL reads the pointer argument of an attribute as a byte offset into
// that buffer.
const void* CanvasOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Copies `bytes` into the buffer bound at `target`, growing it (to twice the need) first when
// it is too small.
void StreamInto(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
    // Doubling avoids a new allocation each time the interface grows a little: a first need of
    // 1,000 bytes reserves 2,000, and a later one of 1,500 fits. Each buffer has its own capacity,
    // which the caller keeps between frames.
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

CanvasRenderer::CanvasRenderer() {
    _program = LinkProgram(kCanvasVertexShader, kCanvasFragmentShader);
    _viewSize = glGetUniformLocation(_program, "uViewSize");
    _atlas = glGetUniformLocation(_program, "uAtlas");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    // The vertex array records the attribute layout and the index buffer bound below, so Draw gets
    // both back by binding it.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    const auto stride = static_cast<GLsizei>(sizeof(canvas::DrawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          CanvasOffset(offsetof(canvas::DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          CanvasOffset(offsetof(canvas::DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          CanvasOffset(offsetof(canvas::DrawVertex, rgba)));
    // Must be bound while the vertex array is, or the array would not remember it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBindVertexArray(0);
    glGenTextures(1, &_texture);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteTextures(1, &_texture);
    glDeleteBuffers(1, &_indices);
    glDeleteBuffers(1, &_vertices);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

void CanvasRenderer::Upload(canvas::Assets& assets) {
    canvas::Atlas& atlas = assets.GetAtlas();
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Another set of assets means another atlas, so the texture is allocated and filled anew, with
    // its sampling set. Otherwise the storage is kept and only changes are sent.
    if (_uploadedFrom != assets.Id()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Size(), atlas.Size(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, atlas.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else if (atlas.Version() != _uploadedVersion && atlas.DirtyEndRow() > atlas.DirtyFirstRow()) {
        // Only the rows that changed since the last upload (new glyphs, mostly).
        const int first = atlas.DirtyFirstRow();
        // Four bytes a pixel: with an atlas 1,024 wide, row 10 starts at byte 40,960. Whole rows
        // are sent, so the source needs no row length setting.
        const auto offset = static_cast<std::size_t>(first) * atlas.Size() * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.Size(), atlas.DirtyEndRow() - first,
                        GL_RGBA, GL_UNSIGNED_BYTE, atlas.Pixels().data() + offset);
    }
    // From here the atlas gathers changes afresh; leaving the old range would send the same rows
    // again with the next change.
    atlas.ClearDirty();
    _uploadedFrom = assets.Id();
    _uploadedVersion = atlas.Version();
}

void CanvasRenderer::Draw(const ViewRect& view) {
    _list.Clear();
    canvas::Assets* assets = canvas::Assets::Current();
    if (!assets) return;
    const glm::ivec2 size{view.width, view.height};
    const std::vector<canvas::Canvas*> canvases = canvas::Canvas::AllCanvases();
    // Back to front: the front canvas comes first in the list.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        canvas::Canvas& c = **it;
        // The view size is lent to the canvas for this draw only and its own setting put back, so
        // the rest of the game does not see the renderer's size.
        const glm::ivec2 own = c.ViewSizeOverride();
        c.SetViewSize(size);
        c.AppendDrawList(_list);
        c.SetViewSize(own);
    }
    if (_list.indices.empty()) return;

    // Comes after the canvases have been appended, so that glyphs added to the atlas meanwhile are
    // in the texture before it is drawn.
    Upload(*assets);
    glViewport(view.x, view.y, view.width, view.height);
    // Keeps canvas content that reaches past the view from being drawn outside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    // Layering comes from list order alone, so depth must not reject anything.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a half-transparent pixel
    // over alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(_program);
    glUniform2f(_viewSize, static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(_atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);

    glBindVertexArray(_vao);
    // The vertex array does not restore this binding, and StreamInto writes to whatever is bound
    // at the target.
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    StreamInto(GL_ARRAY_BUFFER, _list.vertices.data(),
               _list.vertices.size() * sizeof(canvas::DrawVertex), _vertexCapacity);
    StreamInto(GL_ELEMENT_ARRAY_BUFFER, _list.indices.data(),
               _list.indices.size() * sizeof(std::uint32_t), _indexCapacity);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_list.indices.size()), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    // Switched off again so that later drawing is not blended and a later clear is not cut to this
    // view. Depth testing and culling stay off, so a pass that needs them has to enable them
    // itself.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace lotmerge::app::gfx
