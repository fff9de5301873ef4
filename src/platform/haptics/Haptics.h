#pragma once
// The process-wide haptics backend: the null one until the front end or a test sets one.

#include "platform/haptics/IHaptics.h"

namespace lotmerge::haptics {

// Not owned; nullptr goes back to the null backend.
void SetBackend(IHaptics* backend);
IHaptics& Backend();

}  // namespace lotmerge::haptics
