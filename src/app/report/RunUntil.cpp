/*
 * Decides after each frame whether the run is over: it waits for the channel's count, then lets
 * the extra frames pass.
 */
#include "app/report/RunUntil.h"

#include <fmt/format.h>

#include "app/report/HubEventCounter.h"

namespace lotmerge::app {

bool RunUntil::Done(const HubEventCounter* counter) {
    if (!Active()) return false;
    if (!_reached) {
        if (!counter || counter->Count(_channel) < _count) return false;
        _reached = true;
        _remaining = _thenFrames;
    }
    // With _thenFrames 2 and the count reached in frame 10, frames 10 and 11 return false and
    // frame 12 true.
    if (_remaining == 0) return true;
    --_remaining;
    return false;
}

std::string RunUntil::Shortfall(const HubEventCounter* counter, int framesRun) const {
    const std::uint64_t raised = counter ? counter->Count(_channel) : 0;
    return fmt::format("the run ended after {} frames before {} was raised {} time{} ({} so far)",
                       framesRun, _channel, _count, _count == 1 ? "" : "s", raised);
}

}  // namespace lotmerge::app
