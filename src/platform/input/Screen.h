#pragma once
// The size of the game's screen in pixels: the view the game is drawn into (inside a window
// that letterboxes it, the view, not the window). Set by the front end whenever it changes;
// 540 x 960 (portrait) until then.

#include <glm/vec2.hpp>

namespace lotmerge::input {

class Screen {
public:
    Screen() = delete;

    static constexpr glm::ivec2 kDefaultSize{540, 960};

    static glm::ivec2 Size() { return _size; }
    static int Width() { return _size.x; }
    static int Height() { return _size.y; }
    // Sizes below one pixel are raised to one, so aspect ratios stay finite.
    static void SetSize(glm::ivec2 size);
    static void Reset() { _size = kDefaultSize; }

private:
    static inline glm::ivec2 _size = kDefaultSize;
};

}  // namespace lotmerge::input
