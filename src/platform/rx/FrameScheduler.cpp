/*
 * Keeps a clock advanced by Tick, a map of timed actions ordered by due time and then sequence
 * number, and a list of per-frame routines. Schedule turns a delay into a due time for ScheduleAt,
 * and the returned handles cancel by key or id. Actions and routines draw their numbers from one
 * counter, which lets Tick tell work that existed when it began from work added while it runs.
 */
#include "platform/rx/FrameScheduler.h"

#include <cmath>
#include <exception>

#include "platform/log/Log.h"

namespace lotmerge::rx {

namespace {
constexpr double kDueSlack = 1e-9;  // seconds
}

FrameScheduler& FrameScheduler::Main() {
    static FrameScheduler scheduler;
    return scheduler;
}

namespace detail {

DisposablePtr SchedulerCore::Schedule(double delaySeconds, std::function<void()> action) {
    if (std::isnan(delaySeconds) || delaySeconds < 0.0) delaySeconds = 0.0;
    return ScheduleAt(now + delaySeconds, std::move(action));
}

DisposablePtr SchedulerCore::ScheduleAt(double dueTime, std::function<void()> action) {
    if (!action) return EmptyDisposable();
    // A NaN key would break the ordering the map relies on.
    if (std::isnan(dueTime)) dueTime = now;
    if (std::isinf(dueTime) && dueTime > 0.0) return EmptyDisposable();  // never due
    const Key key{dueTime, _nextSeq++};
    _timed.emplace(key, std::move(action));
    // The handle refers to the core weakly: a scheduler torn down first leaves it harmless.
    std::weak_ptr<SchedulerCore> weak = weak_from_this();
    return std::make_shared<ActionDisposable>([weak, key] {
        if (auto core = weak.lock()) core->_timed.erase(key);
    });
}

DisposablePtr SchedulerCore::EveryFrame(std::function<bool(float)> step) {
    if (!step) return EmptyDisposable();
    const std::uint64_t id = _nextSeq++;
    _routines.push_back({id, std::make_shared<std::function<bool(float)>>(std::move(step))});
    std::weak_ptr<SchedulerCore> weak = weak_from_this();
    return std::make_shared<ActionDisposable>([weak, id] {
        if (auto core = weak.lock()) core->CancelRoutine(id);
    });
}

void SchedulerCore::CancelRoutine(std::uint64_t id) {
    for (auto& r : _routines)
        if (r.id == id) r.step = nullptr;
    // During a tick entries are only blanked, because erasing would shift the indices the routine
    // loop is using.
    if (_ticking == 0) std::erase_if(_routines, [](const Routine& r) { return !r.step; });
}

void SchedulerCore::Tick(float deltaSeconds) {
    // The negated comparison also catches NaN. A zero delta still counts a frame and runs whatever
    // is due.
    if (!(deltaSeconds > 0.0f) || !std::isfinite(deltaSeconds)) deltaSeconds = 0.0f;
    auto keepAlive = shared_from_this();  // an action may drop the last owner of the scheduler
    now += deltaSeconds;
    ++frameCount;
    const std::uint64_t seqLimit = _nextSeq;
    ++_ticking;

    // Due actions, earliest first; anything scheduled while running waits for the next tick.
    auto it = _timed.begin();
    while (it != _timed.end() && it->first.first <= now + kDueSlack) {
        // If the tick began with a limit of 5, a zero-delay action added by a running action gets
        // number 5 or more and is passed over.
        if (it->first.second >= seqLimit) {
            ++it;
            continue;
        }
        const Key key = it->first;
        auto action = std::move(it->second);
        // Erased before the call, so a nested Tick cannot run it a second time.
        _timed.erase(it);
        try {
            action();
        } catch (const std::exception& e) {
            log::Error("FrameScheduler:: Scheduled action threw: {}", e.what());
        } catch (...) {
            log::Error("FrameScheduler:: Scheduled action threw an unknown exception");
        }
        // The action may have added or cancelled entries, so the position is looked up again from
        // the key instead of kept as an iterator.
        it = _timed.upper_bound(key);
    }

    // Routines started before this tick, in start order.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_routines[i].id >= seqLimit || !_routines[i].step) continue;
        // Id and step are copied because a step that starts another routine may reallocate the
        // vector.
        const std::uint64_t id = _routines[i].id;
        auto step = _routines[i].step;  // the routine may cancel itself
        // Stays false when the step throws, so a throwing routine is cancelled.
        bool goOn = false;
        try {
            goOn = (*step)(deltaSeconds);
        } catch (const std::exception& e) {
            log::Error("FrameScheduler:: Routine threw: {}", e.what());
        } catch (...) {
            log::Error("FrameScheduler:: Routine threw an unknown exception");
        }
        if (!goOn) CancelRoutine(id);
    }

    // Only the outermost tick sweeps, as an outer loop may still be indexing the list.
    if (--_ticking == 0) std::erase_if(_routines, [](const Routine& r) { return !r.step; });
}

}  // namespace detail
}  // namespace lotmerge::rx
