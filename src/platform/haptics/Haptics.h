#pragma once
// The process-wide haptics backend (the null one until the front end or a test sets one), and
// the medium pulse the game asks for, counted when the backend is not disabled.

#include "platform/haptics/IHaptics.h"

namespace lotmerge::haptics {

// Not owned; nullptr goes back to the null backend.
void SetBackend(IHaptics* backend);
IHaptics& Backend();

// One medium impact on the current backend; swallowed (and not counted) while it is disabled.
void MediumImpact();
// Pulses delivered since the last reset.
int Pulses();
void ResetPulses();

}  // namespace lotmerge::haptics
