#pragma once
// Small tweening helpers on per-frame routines.

#include "platform/rx/Disposable.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"

namespace lotmerge::Utility {

class Tween {
public:
    // Publishes on `percentageSignal` the share of `duration` (seconds of engine time) that has
    // passed: 0 at once, then once per frame of `scheduler`, rising; in the frame after a value
    // of 1 or more it publishes exactly 1 and ends. The routine belongs to `behaviour` and ends
    // early when it is disabled or destroyed; `percentageSignal` must outlive the routine.
    static rx::DisposablePtr TweenPercentage(
        scene::Component& behaviour, float duration, rx::Subject<float>& percentageSignal,
        rx::FrameScheduler& scheduler = rx::FrameScheduler::Main());
};

}  // namespace lotmerge::Utility
