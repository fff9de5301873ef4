/*
 * Drives delayed delivery with a hand-ticked clock, so no real time passes. A value pushed into a
 * Subject is held by the scheduler and reaches the observer from inside a later Tick, once its
 * delay has elapsed. The tests then break that path at different points: the subscription
 * disposed, the subject destroyed or the scheduler destroyed while a value is still waiting.
 */
#include "platform/rx/Delay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lotmerge::rx {
namespace {

// One delivered value and the tick it arrived on.
using Arrivals = std::vector<std::pair<int, int>>;

TEST(Delay, EachValueArrivesItsOwnDelayLaterInOrder) {
    FrameScheduler clock;
    Subject<int> source;
    Arrivals got;
    auto sub = Delay(source, 0.5, clock).Subscribe([&](const int& v) {
        got.emplace_back(static_cast<int>(clock.FrameCount()), v);
    });

    source.OnNext(1);  // at time 0: due 0.5, tick 5
    clock.Tick(0.1f);
    clock.Tick(0.1f);
    source.OnNext(2);  // at time 0.2: due 0.7, tick 7
    source.OnNext(3);
    EXPECT_TRUE(got.empty()) << "nothing is delivered synchronously";
    for (int i = 0; i < 8; ++i)
        clock.Tick(0.1f);
    EXPECT_EQ(got, (Arrivals{{5, 1}, {7, 2}, {7, 3}}));
}

TEST(Delay, ValuesAreCopiedWhenTheyArrive) {
    FrameScheduler clock;
    Subject<std::string> source;
    std::vector<std::string> got;
    auto sub = Delay(source, 0.1, clock).Subscribe([&](const std::string& v) { got.push_back(v); });
    {
        std::string temporary = "hello";
        source.OnNext(temporary);
        // Changing the caller's string before the tick shows that the waiting value is a copy and
        // not a reference to it.
        temporary = "changed";
    }
    clock.Tick(0.1f);
    EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
}

TEST(Delay, DisposingDropsTheValuesStillWaiting) {
    FrameScheduler clock;
    Subject<int> source;
    int calls = 0;
    auto sub = Delay(source, 0.3, clock).Subscribe([&](const int&) { ++calls; });
    source.OnNext(1);
    clock.Tick(0.1f);
    sub->Dispose();
    // One value was already waiting at disposal and this one comes after it, so both the pending
    // and the new path are covered.
    source.OnNext(2);
    for (int i = 0; i < 10; ++i)
        clock.Tick(0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(source.ObserverCount(), 0u);
}

TEST(Delay, ObserverThatDisposesItselfInItsCallbackHearsNothingMore) {
    FrameScheduler clock;
    Subject<int> source;
    std::vector<int> selfDisposing, other;
    DisposablePtr first;
    first = Delay(source, 0.1, clock).Subscribe([&](const int& v) {
        selfDisposing.push_back(v);
        // The lambda captures the handle by reference because it is assigned after Subscribe
        // returns. Delivery happens only inside Tick, so the handle is set by the time this runs.
        first->Dispose();
    });
    auto second = Delay(source, 0.1, clock).Subscribe([&](const int& v) { other.push_back(v); });
    source.OnNext(1);
    source.OnNext(2);  // both due in the same tick: the second must not reach `first`
    clock.Tick(0.1f);
    source.OnNext(3);
    clock.Tick(0.1f);
    EXPECT_EQ(selfDisposing, (std::vector<int>{1}));
    EXPECT_EQ(other, (std::vector<int>{1, 2, 3}));
}

TEST(Delay, AValueOnItsWayStillArrivesAfterTheSubjectIsGone) {
    FrameScheduler clock;
    std::vector<int> got;
    DisposablePtr sub;
    {
        Subject<int> source;
        sub = Delay(source, 0.2, clock).Subscribe([&](const int& v) { got.push_back(v); });
        source.OnNext(7);
    }
    // The subject is destroyed by now but the subscription is still held, and that is enough for
    // the waiting 7 to arrive.
    clock.Tick(0.2f);
    EXPECT_EQ(got, (std::vector<int>{7}));
    sub->Dispose();
}

TEST(Delay, SchedulerGoneBeforeTheValueDropsItQuietly) {
    Subject<int> source;
    int calls = 0;
    DisposablePtr sub;
    {
        FrameScheduler clock;
        sub = Delay(source, 0.2, clock).Subscribe([&](const int&) { ++calls; });
        source.OnNext(1);
    }
    // The clock is gone while the subscription is live, so this value has nowhere to wait and must
    // be dropped without touching the dead scheduler.
    source.OnNext(2);
    sub->Dispose();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace lotmerge::rx
