#include "platform/input/Pointer.h"

namespace lotmerge::input {

void Pointer::BeginFrame(const PointerFrame& frame) {
    // A claimed gesture ends with the frame in which the button was up at the end.
    if (_claimed && !_frame.held) _claimed = false;
    _frame = frame;
    _suppressed = false;
}

void Pointer::Reset() {
    _frame = PointerFrame{};
    _suppressed = false;
    _claimed = false;
}

}  // namespace lotmerge::input
