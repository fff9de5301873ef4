#pragma once
// The frame clock of the reactive layer: actions due after a number of seconds, and per-frame
// routines, run on the main thread when the engine ticks the clock with the frame delta. No
// wall clock is read; a test drives its own scheduler with a fixed delta.
//
// Per tick: the clock advances by the delta, then due actions run (earliest due first, ties in
// scheduling order), then the routines run in the order they were started. Work added during a
// tick waits for the next tick, so a zero delay still means "next frame". An action counts as
// due when the clock is within a nanosecond of its due time, so sums of fixed deltas such as
// 3 x 0.1 s reach a 0.3 s delay on the third tick.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"

namespace lotmerge::rx {

namespace detail {

class SchedulerCore : public std::enable_shared_from_this<SchedulerCore> {
public:
    DisposablePtr Schedule(double delaySeconds, std::function<void()> action);
    DisposablePtr ScheduleAt(double dueTime, std::function<void()> action);
    DisposablePtr EveryFrame(std::function<bool(float)> step);
    void Tick(float deltaSeconds);

    double now = 0.0;
    std::uint64_t frameCount = 0;

private:
    using Key = std::pair<double, std::uint64_t>;  // due time, scheduling sequence
    struct Routine {
        std::uint64_t id;
        std::shared_ptr<std::function<bool(float)>> step;
    };
    void CancelRoutine(std::uint64_t id);

    std::map<Key, std::function<void()>> _timed;
    std::vector<Routine> _routines;
    std::uint64_t _nextSeq = 0;
    int _ticking = 0;
};

}  // namespace detail

class FrameScheduler {
public:
    FrameScheduler() : _core(std::make_shared<detail::SchedulerCore>()) {}
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;

    // The main-thread scheduler, ticked by the engine once per frame.
    static FrameScheduler& Main();

    // Seconds of frame time since the scheduler was created (the sum of the deltas ticked).
    double Now() const { return _core->now; }
    // Ticks so far.
    std::uint64_t FrameCount() const { return _core->frameCount; }

    // Runs `action` once at the first tick at least `delaySeconds` after now (negative delays
    // count as 0). Disposing the handle before then cancels it.
    DisposablePtr Schedule(double delaySeconds, std::function<void()> action) {
        return _core->Schedule(delaySeconds, std::move(action));
    }
    // Runs `action` once at the first tick whose clock reaches `dueTime` (a Now() value; a time
    // already passed means the next tick).
    DisposablePtr ScheduleAt(double dueTime, std::function<void()> action) {
        return _core->ScheduleAt(dueTime, std::move(action));
    }
    // Calls `step` with the frame delta every tick, starting with the next one, until it
    // returns false or the handle is disposed.
    DisposablePtr EveryFrame(std::function<bool(float)> step) {
        return _core->EveryFrame(std::move(step));
    }

    // Advances the clock by one frame of `deltaSeconds` (negative or non-finite counts as 0).
    void Tick(float deltaSeconds) { _core->Tick(deltaSeconds); }

    // For operators that must not keep the scheduler alive: work scheduled through a core that
    // is gone is simply dropped.
    std::weak_ptr<detail::SchedulerCore> Core() const { return _core; }

private:
    std::shared_ptr<detail::SchedulerCore> _core;
};

}  // namespace lotmerge::rx
