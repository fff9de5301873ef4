#pragma once
// One frame's state of the primary pointer, as a front end hands it to the engine.

#include <glm/vec2.hpp>

namespace lotmerge::input {

struct PointerFrame {
    // Last known position in the game's screen pixels (origin bottom-left, y up).
    glm::vec2 position{0.0f};
    // The button went down at least once during the frame.
    bool pressed = false;
    // The button is down at the end of the frame. A press and release inside one frame gives
    // pressed and released without held.
    bool held = false;
    // The button went up at least once during the frame.
    bool released = false;
};

}  // namespace lotmerge::input
