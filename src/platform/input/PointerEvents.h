#pragma once
// Collects what a front end sees of the primary pointer between two frames (window events, a
// script, a bot) and turns it into one PointerFrame for the engine's input phase.
// Positions are the game's screen pixels (see Pointer.h for the origin).

#include <glm/vec2.hpp>

#include "platform/input/PointerFrame.h"

namespace lotmerge::input {

class PointerEvents {
public:
    void Move(glm::vec2 position);
    // A press while the pointer is already down only moves it (a second button-down event
    // without an up in between is not a new press).
    void Press(glm::vec2 position);
    // A release while the pointer is up only moves it.
    void Release(glm::vec2 position);

    bool IsDown() const { return _frame.held; }
    glm::vec2 Position() const { return _frame.position; }

    // The frame seen so far. Afterwards the press and release marks start afresh, while the
    // position and the down state carry over into the next frame.
    PointerFrame TakeFrame();

private:
    PointerFrame _frame;
};

}  // namespace lotmerge::input
