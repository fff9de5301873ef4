/*
 * Keeps one backend pointer and one pulse count for the whole process. Backend() turns an unset
 * pointer into a function-local null object, so callers always get a usable reference, and
 * switching backends leaves the count as it is.
 */
#include "platform/haptics/Haptics.h"

#include "platform/haptics/NullHaptics.h"

namespace lotmerge::haptics {
namespace {

NullHaptics& NullBackend() {
    static NullHaptics backend;
    return backend;
}

IHaptics* current = nullptr;
int pulses = 0;

}  // namespace

void SetBackend(IHaptics* backend) {
    current = backend;
}

IHaptics& Backend() {
    return current ? *current : NullBackend();
}

void MediumImpact() {
    IHaptics& backend = Backend();
    if (backend.IsDisabled()) return;
    ++pulses;
    backend.MediumImpact();
}

int Pulses() {
    return pulses;
}

void ResetPulses() {
    pulses = 0;
}

}  // namespace lotmerge::haptics
