#pragma once
// One RGBA8 texture that holds every sprite and every rasterised glyph of the canvas, so the
// whole canvas draws as one textured batch. Packed in shelves with a 2-pixel transparent
// gutter; a small white block serves solid images. Rows run from the top down (row 0 is the
// top of the texture), texture coordinates (0, 0) are the top-left corner.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace lotmerge::canvas {

// A region of the atlas in pixels.
struct AtlasRegion {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
};

class Atlas {
public:
    explicit Atlas(int size = 2048);

    int Size() const { return _size; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Moves on whenever pixels change, so a renderer knows to upload again.
    std::uint64_t Version() const { return _version; }
    // The rows changed since the last ClearDirty ([first, end); empty when first == end).
    int DirtyFirstRow() const { return _dirtyFirst; }
    int DirtyEndRow() const { return _dirtyEnd; }
    void ClearDirty();

    // Copies an RGBA8 picture (rows top-down) in; nullopt when the atlas is full.
    std::optional<AtlasRegion> Add(glm::ivec2 size, const std::uint8_t* rgba);
    // Copies an 8-bit coverage bitmap in as white with that alpha.
    std::optional<AtlasRegion> AddCoverage(glm::ivec2 size, const std::uint8_t* coverage,
                                           int stride);
    // Forgets every region added after `mark` (a value of Mark()), for rebuilding glyphs.
    struct MarkState {
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
    };
    MarkState Mark() const { return {_shelfY, _shelfHeight, _cursorX}; }
    void Rewind(MarkState mark);

    // Texture coordinates (0..1) of a pixel position.
    glm::vec2 Uv(glm::vec2 pixel) const { return pixel / static_cast<float>(_size); }
    // The centre of the white block.
    glm::vec2 WhiteUv() const { return Uv(glm::vec2(2.0f)); }

private:
    std::optional<glm::ivec2> Allocate(glm::ivec2 size);
    void MarkDirty(int first, int end);

    int _size;
    std::vector<std::uint8_t> _pixels;
    int _shelfY = 0, _shelfHeight = 0, _cursorX = 0;
    std::uint64_t _version = 1;
    int _dirtyFirst = 0, _dirtyEnd = 0;
};

}  // namespace lotmerge::canvas
