#include "platform/haptics/Haptics.h"

#include "platform/haptics/NullHaptics.h"

namespace lotmerge::haptics {
namespace {

NullHaptics& NullBackend() {
    static NullHaptics backend;
    return backend;
}

IHaptics* current = nullptr;

}  // namespace

void SetBackend(IHaptics* backend) {
    current = backend;
}

IHaptics& Backend() {
    return current ? *current : NullBackend();
}

}  // namespace lotmerge::haptics
