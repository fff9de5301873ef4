/*
 * Ticks a FrameScheduler by hand and checks on which frame the Rx time sources deliver. Nothing
 * waits for real time: a stream moves only when the test calls Tick with a frame length in
 * seconds. Each test makes its own clock, so frame numbers start afresh.
 */
#include "platform/rx/Timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace lotmerge::rx {
namespace {

// Returns the frame number at which each value arrived, not the value itself. A one-shot of 0.3 s
// at 0.1 s a frame gives {3}, which needs FrameCount to include the running tick already.
std::vector<int> TicksWithValues(const Observable<Unit>& stream, FrameScheduler& clock, float dt,
                                 int ticks) {
    std::vector<int> got;
    auto sub =
        stream.Subscribe([&](const Unit&) { got.push_back(static_cast<int>(clock.FrameCount())); });
    for (int i = 0; i < ticks; ++i)
        clock.Tick(dt);
    // The callback holds references to got and clock, so the subscription ends before got goes out
    // of scope.
    sub->Dispose();
    return got;
}

TEST(Timer, FiresOnceAfterItsDelay) {
    FrameScheduler clock;
    EXPECT_EQ(TicksWithValues(Timer(0.3, clock), clock, 0.1f, 10), (std::vector<int>{3}));
}

TEST(Timer, EachSubscriptionCountsFromItsOwnStart) {
    FrameScheduler clock;
    auto timer = Timer(0.2, clock);
    std::vector<int> got;
    auto a = timer.Subscribe([&](const Unit&) { got.push_back(1); });
    clock.Tick(0.1f);
    // Subscribed after one tick, so b is due at 0.3 s while a is due at 0.2 s. The second tick
    // therefore delivers only 1.
    auto b = timer.Subscribe([&](const Unit&) { got.push_back(2); });
    clock.Tick(0.1f);
    EXPECT_EQ(got, (std::vector<int>{1}));
    clock.Tick(0.1f);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST(Timer, IntervalKeepsItsDueTimesWhenFramesDoNotDivideThePeriod) {
    // Due at 0.25, 0.5, 0.75, 1.0: with 0.1 s frames that is ticks 3, 5, 8, 10. Counting each
    // period from the late tick instead would drift to 3, 6, 9.
    FrameScheduler clock;
    EXPECT_EQ(TicksWithValues(Interval(0.25, clock), clock, 0.1f, 10),
              (std::vector<int>{3, 5, 8, 10}));
}

TEST(Timer, IntervalDisposedInsideItsCallbackStops) {
    FrameScheduler clock;
    int calls = 0;
    // Declared ahead of the assignment because the callback captures it by reference and disposes
    // through it.
    DisposablePtr sub;
    sub = Interval(0.1, clock).Subscribe([&](const Unit&) {
        if (++calls == 2) sub->Dispose();
    });
    for (int i = 0; i < 10; ++i)
        clock.Tick(0.1f);
    EXPECT_EQ(calls, 2);
}

TEST(Timer, EveryUpdateDeliversTheFrameDelta) {
    FrameScheduler clock;
    std::vector<float> got;
    auto sub = EveryUpdate(clock).Subscribe([&](const float& dt) { got.push_back(dt); });
    clock.Tick(0.5f);
    clock.Tick(0.25f);
    sub->Dispose();
    clock.Tick(1.0f);
    EXPECT_EQ(got, (std::vector<float>{0.5f, 0.25f}));
}

}  // namespace
}  // namespace lotmerge::rx
