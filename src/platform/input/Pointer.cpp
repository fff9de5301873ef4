#include "platform/input/Pointer.h"

namespace lotmerge::input {

void Pointer::BeginFrame(const PointerFrame& frame) {
    _frame = frame;
    _suppressed = false;
}

void Pointer::Reset() {
    _frame = PointerFrame{};
    _suppressed = false;
}

}  // namespace lotmerge::input
