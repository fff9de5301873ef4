/*
 * Publishes the elapsed share of a duration on a subject, first at once and then from a per-frame
 * routine tied to a component. The start time and the end flag live in the routine's closure, so
 * calls share no state of their own.
 */
#include "support/tweeners/Tween.h"

#include <memory>

#include "platform/engine/Time.h"
#include "platform/scene/Lifetime.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Utility {

rx::DisposablePtr Tween::TweenPercentage(scene::Component& behaviour, float duration,
                                         rx::Subject<float>& percentageSignal,
                                         rx::FrameScheduler& scheduler) {
    if (!behaviour.IsActiveAndEnabled()) {
        // Same answer as a routine that could not start.
        return scene::StartRoutine(
            behaviour, [](float) { return false; }, scheduler);
    }
    const double start = engine::Time::TimeSinceStart();
    auto progress = [start, duration] {
        return Tweening::TweenExt::Progress(engine::Time::TimeSinceStart() - start, duration);
    };
    float first = progress();
    // Sent before the routine is started, so listeners have the first value by the time the call
    // returns.
    percentageSignal.OnNext(first);
    // Held by pointer so that the flag outlives this call and copies of the routine share it. A
    // first value of 1 or more sets it already, and the next frame then closes the run.
    auto reachedEnd = std::make_shared<bool>(first >= 1.0f);
    rx::Subject<float>* signal = &percentageSignal;
    return scene::StartRoutine(
        behaviour,
        [signal, progress, reachedEnd](float) {
            if (*reachedEnd) {
                signal->OnNext(1.0f);
                return false;
            }
            const float p = progress();
            signal->OnNext(p);
            *reachedEnd = p >= 1.0f;
            return true;
        },
        scheduler);
}

}  // namespace lotmerge::Utility
