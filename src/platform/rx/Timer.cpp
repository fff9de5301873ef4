/*
 * Builds streams whose subscribe functions schedule work on the scheduler core. They hold the core
 * weakly, so subscribing after the scheduler is gone gives an already disposed handle. Timer and
 * EveryUpdate map straight onto Schedule and EveryFrame, while Interval keeps an IntervalRun that
 * arms a new one-shot action after each delivery.
 */
#include "platform/rx/Timer.h"

#include <functional>

namespace lotmerge::rx {

Observable<Unit> Timer(double seconds, FrameScheduler& scheduler) {
    std::weak_ptr<detail::SchedulerCore> weakCore = scheduler.Core();
    return Observable<Unit>([seconds, weakCore](Observable<Unit>::Callback callback) {
        auto core = weakCore.lock();
        if (!core) return EmptyDisposable();
        return core->Schedule(seconds, [callback = std::move(callback)] { callback(Unit{}); });
    });
}

namespace {

struct IntervalRun : std::enable_shared_from_this<IntervalRun> {
    std::weak_ptr<detail::SchedulerCore> core;
    Observable<Unit>::Callback callback;
    double period = 0.0;
    double due = 0.0;
    bool alive = true;
    DisposablePtr next;

    void Arm() {
        auto c = core.lock();
        if (!c || !alive) return;
        std::weak_ptr<IntervalRun> weak = weak_from_this();
        next = c->ScheduleAt(due, [weak] {
            auto self = weak.lock();
            if (!self || !self->alive) return;
            // Counts from the previous due time, not the clock, so lateness does not add up:
            // period 1.0 with ticks of 0.4 delivers at 1.2, 2.0 and 3.2.
            self->due += self->period;
            // Copied because the observer may dispose the run, which clears the member.
            auto cb = self->callback;
            cb(Unit{});
            // Does nothing if the observer disposed the run. A due time already passed waits for
            // the next tick, so a backlog drains one value per tick.
            self->Arm();
        });
    }
};

}  // namespace

Observable<Unit> Interval(double periodSeconds, FrameScheduler& scheduler) {
    std::weak_ptr<detail::SchedulerCore> weakCore = scheduler.Core();
    const double period = periodSeconds > 0.0 ? periodSeconds : 0.0;
    return Observable<Unit>([period, weakCore](Observable<Unit>::Callback callback) {
        auto core = weakCore.lock();
        if (!core) return EmptyDisposable();
        auto run = std::make_shared<IntervalRun>();
        run->core = weakCore;
        run->callback = std::move(callback);
        run->period = period;
        run->due = core->now + period;
        run->Arm();
        return std::static_pointer_cast<IDisposable>(std::make_shared<ActionDisposable>([run] {
            run->alive = false;
            if (run->next) run->next->Dispose();
            // Frees what the observer captured even if the handle is kept.
            run->callback = nullptr;
        }));
    });
}

Observable<float> EveryUpdate(FrameScheduler& scheduler) {
    std::weak_ptr<detail::SchedulerCore> weakCore = scheduler.Core();
    return Observable<float>([weakCore](Observable<float>::Callback callback) {
        auto core = weakCore.lock();
        if (!core) return EmptyDisposable();
        return core->EveryFrame([callback = std::move(callback)](float dt) {
            callback(dt);
            return true;
        });
    });
}

}  // namespace lotmerge::rx
