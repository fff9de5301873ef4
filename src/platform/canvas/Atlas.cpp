/*
 * Packs pictures left to right on shelves in one square pixel buffer and tracks which rows have
 * changed. Both ways of adding reserve a spot through Allocate, write the pixels, then widen the
 * dirty row range, which also raises the version. Mark saves the packing position and Rewind
 * returns to it, so regions added before a mark outlive those added after it.
 */
#include "platform/canvas/Atlas.h"

#include <algorithm>
#include <cstring>

namespace lotmerge::canvas {

namespace {
constexpr int kGutter = 2;
constexpr int kWhite = 4;
}  // namespace

Atlas::Atlas(int size)
    : _size(std::max(size, 16)), _pixels(static_cast<std::size_t>(_size) * _size * 4, 0) {
    for (int y = 0; y < kWhite; ++y)
        std::memset(&_pixels[static_cast<std::size_t>(y) * _size * 4], 255, kWhite * 4);
    _cursorX = kWhite + kGutter;
    _shelfHeight = kWhite;
    MarkDirty(0, _size);
}

void Atlas::MarkDirty(int first, int end) {
    // Equal ends mean nothing is dirty; merging with that empty range would drag row 0 in.
    if (_dirtyFirst == _dirtyEnd) {
        _dirtyFirst = first;
        _dirtyEnd = end;
    } else {
        _dirtyFirst = std::min(_dirtyFirst, first);
        _dirtyEnd = std::max(_dirtyEnd, end);
    }
    ++_version;
}

void Atlas::ClearDirty() {
    _dirtyFirst = _dirtyEnd = 0;
}

// In a fresh atlas the first region lands at x 6, right of the white block. A region too wide for
// the rest of the shelf opens a new one below the tallest so far: after a 50-pixel shelf at row 0,
// at row 52.
std::optional<glm::ivec2> Atlas::Allocate(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || size.x + kGutter > _size) return std::nullopt;
    if (_cursorX + size.x + kGutter > _size) {
        _shelfY += _shelfHeight + kGutter;
        _shelfHeight = 0;
        _cursorX = 0;
    }
    if (_shelfY + size.y + kGutter > _size) return std::nullopt;
    const glm::ivec2 at{_cursorX, _shelfY};
    _cursorX += size.x + kGutter;
    _shelfHeight = std::max(_shelfHeight, size.y);
    return at;
}

std::optional<AtlasRegion> Atlas::Add(glm::ivec2 size, const std::uint8_t* rgba) {
    const auto at = Allocate(size);
    if (!at) return std::nullopt;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&_pixels[(static_cast<std::size_t>(at->y + y) * _size + at->x) * 4],
                    rgba + static_cast<std::size_t>(y) * size.x * 4,
                    static_cast<std::size_t>(size.x) * 4);
    MarkDirty(at->y, at->y + size.y);
    return AtlasRegion{*at, size};
}

std::optional<AtlasRegion> Atlas::AddCoverage(glm::ivec2 size, const std::uint8_t* coverage,
                                              int stride) {
    const auto at = Allocate(size);
    if (!at) return std::nullopt;
    for (int y = 0; y < size.y; ++y) {
        std::uint8_t* row = &_pixels[(static_cast<std::size_t>(at->y + y) * _size + at->x) * 4];
        const std::uint8_t* src = coverage + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < size.x; ++x) {
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = src[x];
        }
    }
    MarkDirty(at->y, at->y + size.y);
    return AtlasRegion{*at, size};
}

void Atlas::Rewind(MarkState mark) {
    const int clearFrom = mark.shelfY;
    const int clearTo = std::min(_size, _shelfY + _shelfHeight + kGutter);
    _shelfY = mark.shelfY;
    _shelfHeight = mark.shelfHeight;
    _cursorX = mark.cursorX;
    // Clear what lies after the mark: the rest of its shelf, then every shelf below.
    for (int y = clearFrom; y < clearTo; ++y) {
        // For a mark at row 100 with a shelf 40 high, rows 100 to 141 keep what lies left of the
        // mark's cursor, and rows from 142 on are cleared across.
        const int fromX = y < mark.shelfY + mark.shelfHeight + kGutter ? mark.cursorX : 0;
        // A shelf filled to the last pixel leaves the cursor equal to _size, with nothing to
        // clear.
        if (fromX < _size)
            std::memset(&_pixels[(static_cast<std::size_t>(y) * _size + fromX) * 4], 0,
                        static_cast<std::size_t>(_size - fromX) * 4);
    }
    MarkDirty(clearFrom, clearTo);
}

}  // namespace lotmerge::canvas
