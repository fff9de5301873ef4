/*
 * Folds events into one running frame, with held as the gate against repeated presses and
 * releases. TakeFrame copies the frame before clearing its edge marks, so a press shows in one
 * frame while held lasts until Release.
 */
#include "platform/input/PointerEvents.h"

namespace lotmerge::input {

void PointerEvents::Move(glm::vec2 position) {
    _frame.position = position;
}

void PointerEvents::Press(glm::vec2 position) {
    _frame.position = position;
    if (_frame.held) return;
    _frame.held = true;
    _frame.pressed = true;
}

void PointerEvents::Release(glm::vec2 position) {
    _frame.position = position;
    if (!_frame.held) return;
    _frame.held = false;
    _frame.released = true;
}

PointerFrame PointerEvents::TakeFrame() {
    const PointerFrame frame = _frame;
    _frame.pressed = false;
    _frame.released = false;
    return frame;
}

}  // namespace lotmerge::input
