#pragma once
// Streams made by the frame clock (the main FrameScheduler unless given): a one-shot timer, a
// fixed interval and one value per frame. Timing starts when a subscription is made, and each
// subscription has its own timing.

#include <memory>

#include "platform/rx/Disposable.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace lotmerge::rx {

// One Unit, `seconds` after subscribing.
Observable<Unit> Timer(double seconds, FrameScheduler& scheduler = FrameScheduler::Main());

// A Unit every `periodSeconds` after subscribing, at most one per tick; the due times do not
// drift with frame length. A period of 0 or less delivers every tick.
Observable<Unit> Interval(double periodSeconds, FrameScheduler& scheduler = FrameScheduler::Main());

// The frame delta (seconds), once per tick from the next tick on.
Observable<float> EveryUpdate(FrameScheduler& scheduler = FrameScheduler::Main());

}  // namespace lotmerge::rx
