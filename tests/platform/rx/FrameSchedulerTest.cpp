/*
 * Checks a scheduler that moves only when Tick is called, passing the frame's delta. Timed actions
 * run once when the summed time reaches their due time, while routines run on successive ticks
 * until they return false, throw or are disposed. Both kinds hand back a disposable, and work
 * added during a tick waits for the next one. Callbacks capture handles and counters by reference,
 * so those locals are declared before the work that uses them.
 */
#include "platform/rx/FrameScheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace lotmerge::rx {
namespace {

// Ticks until `fired` turns true; returns the tick on which it did (0 = never within limit).
int TickOfFirstRun(FrameScheduler& s, float dt, bool& fired, int limit = 1000) {
    // Counting starts at 1 because the first tick is the earliest moment anything can run, which
    // leaves 0 free to mean never.
    for (int tick = 1; tick <= limit; ++tick) {
        s.Tick(dt);
        if (fired) return tick;
    }
    return 0;
}

TEST(FrameScheduler, DelayedActionRunsOnTheFirstTickThatReachesItsDueTime) {
    struct Case {
        double delay;
        float dt;
        int expectedTick;
    };
    // The delay is a double and the delta a float, so plain summing could land just beside the due
    // time and run a tick off. For 0.25 the clock passes 0.1 and 0.2 and first reaches it at 0.3,
    // the third tick.
    const Case cases[] = {
        {0.3, 0.1f, 3},           // 0.1 + 0.1 + 0.1 must count as 0.3
        {0.0, 0.1f, 1},           // zero delay still means the next tick
        {-1.0, 0.1f, 1},          // negative delays count as zero
        {1.0, 1.0f / 60.0f, 60},  // a second of 60 Hz frames
        {0.25, 0.1f, 3},          // due between two ticks: the later one
        {2.0, 0.5f, 4},
    };
    for (const Case& c : cases) {
        FrameScheduler s;
        bool fired = false;
        s.Schedule(c.delay, [&fired] { fired = true; });
        EXPECT_EQ(TickOfFirstRun(s, c.dt, fired), c.expectedTick)
            << "delay " << c.delay << " dt " << c.dt;
    }
}

TEST(FrameScheduler, RunsDueActionsEarliestFirstThenInSchedulingOrder) {
    FrameScheduler s;
    std::vector<std::string> order;
    s.Schedule(0.2, [&] { order.push_back("late"); });
    s.Schedule(0.1, [&] { order.push_back("early-1"); });
    s.Schedule(0.1, [&] { order.push_back("early-2"); });
    // One long tick makes all three due together, so the order comes from due time first and then
    // from the order of scheduling.
    s.Tick(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"early-1", "early-2", "late"}));
}

TEST(FrameScheduler, WorkAddedDuringATickWaitsForTheNextTick) {
    FrameScheduler s;
    std::vector<int> ticks;
    s.Schedule(0.0, [&] {
        ticks.push_back(static_cast<int>(s.FrameCount()));
        s.Schedule(0.0, [&] { ticks.push_back(static_cast<int>(s.FrameCount())); });
    });
    s.EveryFrame([&](float) {
        // A routine started from a routine joins from the next tick on.
        if (s.FrameCount() == 1)
            s.EveryFrame([&](float) {
                ticks.push_back(100 + static_cast<int>(s.FrameCount()));
                return false;
            });
        // This is already false on tick 1, so the outer routine runs once and adds a single inner
        // one.
        return s.FrameCount() < 1;
    });
    s.Tick(0.1f);
    EXPECT_EQ(ticks, (std::vector<int>{1}));
    s.Tick(0.1f);
    // The 100 marks entries from the inner routine: 102 is its run on tick 2. It follows the 2
    // because timed actions run before routines within a tick.
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 102}));
}

TEST(FrameScheduler, DisposingCancelsEvenFromAnActionDueInTheSameTick) {
    FrameScheduler s;
    bool secondRan = false;
    DisposablePtr second;
    s.Schedule(0.1, [&] { second->Dispose(); });
    // The handle is filled in after the first action was scheduled, which works because that
    // action reads it only during Tick.
    second = s.Schedule(0.1, [&] { secondRan = true; });
    s.Tick(0.2f);
    EXPECT_FALSE(secondRan);
    // A further tick makes sure the cancelled action was dropped and not merely put off.
    s.Tick(1.0f);
    EXPECT_FALSE(secondRan);
}

TEST(FrameScheduler, RoutineRunsEachTickWithTheDeltaUntilItReturnsFalse) {
    FrameScheduler s;
    std::vector<float> deltas;
    s.EveryFrame([&](float dt) {
        deltas.push_back(dt);
        return deltas.size() < 3;
    });
    EXPECT_TRUE(deltas.empty()) << "routines start with the next tick";
    s.Tick(0.1f);
    s.Tick(0.2f);
    s.Tick(0.3f);
    s.Tick(0.4f);
    // Exact float comparison is fine here because the deltas are handed through unchanged. The
    // fourth is missing since the third call returned false.
    EXPECT_EQ(deltas, (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

TEST(FrameScheduler, RoutineMayDisposeItselfAndOthers) {
    FrameScheduler s;
    int a = 0, b = 0, c = 0;
    DisposablePtr ha, hb, hc;
    ha = s.EveryFrame([&](float) {
        ++a;
        ha->Dispose();  // itself
        hb->Dispose();  // one that has not run yet this tick
        // Returning true asks to go on, so it is the disposal that stops this routine after one
        // run.
        return true;
    });
    hb = s.EveryFrame([&](float) { return ++b, true; });
    hc = s.EveryFrame([&](float) { return ++c, true; });
    s.Tick(0.1f);
    s.Tick(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2);
}

TEST(FrameScheduler, AThrowingActionIsLoggedAndTheOthersRun) {
    log::CaptureSink sink;
    log::SetConsoleEnabled(false);
    FrameScheduler s;
    int ran = 0;
    s.Schedule(0.0, [] { throw std::runtime_error("boom"); });
    s.Schedule(0.0, [&] { ++ran; });
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void, not bool.
    s.EveryFrame([](float) -> bool { throw std::runtime_error("routine boom"); });
    s.EveryFrame([&](float) { return ++ran, false; });
    s.Tick(0.1f);
    s.Tick(0.1f);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(sink.Contains(log::Level::Error, "boom"));
    EXPECT_TRUE(sink.Contains(log::Level::Error, "routine boom"));
    // A routine that stayed after throwing would log again on the second tick and bring the count
    // to three.
    EXPECT_EQ(sink.CountAt(log::Level::Error), 2u) << "a throwing routine is dropped";
}

TEST(FrameScheduler, HandlesOutliveTheirScheduler) {
    DisposablePtr timed, routine;
    {
        FrameScheduler s;
        timed = s.Schedule(1.0, [] {});
        routine = s.EveryFrame([](float) { return true; });
    }
    // Disposing must not reach into the dead scheduler (the sanitizer build checks the memory).
    timed->Dispose();
    routine->Dispose();
    // The cast is needed because DisposablePtr is the general handle, and the disposed state is
    // read through the concrete type.
    EXPECT_TRUE(std::static_pointer_cast<ActionDisposable>(timed)->IsDisposed());
    EXPECT_TRUE(std::static_pointer_cast<ActionDisposable>(routine)->IsDisposed());
}

TEST(FrameScheduler, ClockIgnoresNegativeAndNonFiniteDeltas) {
    FrameScheduler s;
    s.Tick(0.5f);
    s.Tick(-1.0f);
    s.Tick(std::numeric_limits<float>::quiet_NaN());
    s.Tick(std::numeric_limits<float>::infinity());
    EXPECT_DOUBLE_EQ(s.Now(), 0.5);
    // Bad deltas leave the time alone but still count as frames: four ticks, of which the first
    // alone moved the clock.
    EXPECT_EQ(s.FrameCount(), 4u);
}

}  // namespace
}  // namespace lotmerge::rx
