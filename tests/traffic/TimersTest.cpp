#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Components.h"
#include "traffic/MovementTimingWorld.h"

namespace lotmerge::traffictest {

using namespace Timing;

namespace {

// "R" request, "D" running timer, "T" just completed, "-" none of them.
std::string TimerState(ecs::EntityManager& em, ecs::Entity e) {
    std::string s;
    if (em.HasComponent<InsertWaitDelay_Tag>(e)) s += "R";
    if (em.HasComponent<TimeDelay>(e)) s += "D";
    if (em.HasComponent<TimeDelayComplete_Tag>(e)) s += "T";
    return s.empty() ? "-" : s;
}

struct Watch {
    static inline ecs::Entity entity;
    static inline std::vector<std::string> seenByRootGroup;
};

// Sits among the root group's own systems (where movement runs) and notes the watched timer.
class TimerProbeSystem final : public ecs::SystemBase {
protected:
    void OnUpdate() override {
        if (EntityManager().Exists(Watch::entity))
            Watch::seenByRootGroup.push_back(TimerState(EntityManager(), Watch::entity));
    }
};

}  // namespace

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Watch::entity = ecs::Entity::Null();
        Watch::seenByRootGroup.clear();
        world.Tick(kDt);  // the clock is running from here on
    }
    ecs::Entity Car(float wait) {
        ecs::Entity e = world.Em().CreateEntity();
        world.Em().AddComponent(e, CarWaitDelay{wait});
        world.Em().AddComponent<InsertWaitDelay_Tag>(e);
        return e;
    }
    ecs::Entity WithTimer(double nextActionTime) {
        ecs::Entity e = world.Em().CreateEntity();
        world.Em().AddComponent(e, TimeDelay{nextActionTime});
        return e;
    }
    std::string State(ecs::Entity e) { return TimerState(world.Em(), e); }

    static constexpr float kDt = 0.125f;  // exact in binary, so times compare exactly
    MovementTimingWorld world{{"Timing.WaitTimerSystem", "Timing.PerformTimeDelaySystem"},
                              {ecs::MakeSystemTypeInfo<TimerProbeSystem>()}};
};

TEST_F(TimersTest, CarWaitRunsFromTheRequestToOneTickOfCompletion) {
    struct Case {
        float wait;
        std::vector<std::string> afterEachTick;  // ticks 1, 2, ...
    };
    const std::vector<Case> cases = {
        // Ends at tick 1 + 0.5 s = tick 5, lands at tick 6's start, is gone at tick 7's.
        {0.5f, {"D", "D", "D", "D", "D", "T", "-"}},
        // A zero wait completes as soon as the completing system first sees the timer (tick 2).
        {0.0f, {"D", "D", "T", "-"}},
    };
    for (const Case& c : cases) {
        Watch::seenByRootGroup.clear();
        // The road-block test asked for the wait in the tick before (tick 0).
        const ecs::Entity car = Car(c.wait);
        Watch::entity = car;
        std::vector<std::string> after;
        for (std::size_t tick = 1; tick <= c.afterEachTick.size(); ++tick) {
            world.Tick(kDt);
            if (tick == 1) {
                EXPECT_EQ(world.Em().GetComponent<TimeDelay>(car).NextActionTime,
                          world.Elapsed() + static_cast<double>(c.wait));
            }
            after.push_back(State(car));
        }
        EXPECT_EQ(after, c.afterEachTick) << "wait " << c.wait;
        // The timer starts at the simulation-start playback of tick 1, before movement runs,
        // and the tag is there for the whole of the tick after completion.
        EXPECT_EQ(Watch::seenByRootGroup, c.afterEachTick) << "wait " << c.wait;
        world.Em().DestroyEntity(car);
    }
}

TEST_F(TimersTest, WaitStartsOnlyForARequestWithAWaitAndNoRunningTimer) {
    struct Case {
        const char* name;
        bool request, hasWait, running;
        const char* stateAfter;
    };
    const std::vector<Case> cases = {
        {"request starts the wait", true, true, false, "D"},
        {"running timer is not restarted", true, true, true, "D"},
        {"request without a wait only goes away", true, false, false, "-"},
        {"no request, no wait", false, true, false, "-"},
    };
    world.Tick(0.1f);  // a time that 0.3 s cannot be added to exactly in single precision
    const double before = world.Elapsed();
    std::vector<ecs::Entity> entities;
    for (const Case& c : cases) {
        ecs::Entity e = world.Em().CreateEntity();
        if (c.request) world.Em().AddComponent<InsertWaitDelay_Tag>(e);
        if (c.hasWait) world.Em().AddComponent(e, CarWaitDelay{0.3f});
        if (c.running) world.Em().AddComponent(e, TimeDelay{before + 99.0});
        entities.push_back(e);
    }
    world.Tick(0.1f);
    const double now = world.Elapsed();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(State(entities[i]), c.stateAfter) << c.name;
        if (const TimeDelay* d = world.Em().TryGetComponent<TimeDelay>(entities[i])) {
            EXPECT_EQ(d->NextActionTime,
                      c.running ? before + 99.0 : now + static_cast<double>(0.3f))
                << c.name;
        }
    }
}

TEST_F(TimersTest, TimerCompletesInTheFirstTickThatReachesItsEnd) {
    struct Case {
        const char* name;
        double fromNow;  // end relative to the current time
        int ticksUntilTag;
    };
    const std::vector<Case> cases = {
        {"already over when added", -5.0, 2},
        {"ends exactly at the next tick", kDt, 2},
        {"ends just after the next tick", kDt + 1e-9, 3},
        {"ends in three ticks", 3.0 * kDt, 4},
    };
    const double now = world.Elapsed();
    std::vector<ecs::Entity> timers;
    for (const Case& c : cases)
        timers.push_back(WithTimer(now + c.fromNow));
    for (int tick = 1; tick <= 6; ++tick) {
        world.Tick(kDt);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const int tagTick = cases[i].ticksUntilTag;
            const std::string expected = tick < tagTick ? "D" : tick == tagTick ? "T" : "-";
            EXPECT_EQ(State(timers[i]), expected) << cases[i].name << ", tick " << tick;
        }
    }
}

TEST_F(TimersTest, CancelledTimerLeavesNoCompletionBehind) {
    ecs::Entity e = WithTimer(world.Elapsed() + 2.0 * kDt);
    world.Tick(kDt);
    world.Em().RemoveComponent<TimeDelay>(e);
    for (int tick = 0; tick < 5; ++tick) {
        world.Tick(kDt);
        EXPECT_EQ(State(e), "-") << "tick " << tick;
    }
}

TEST_F(TimersTest, NewTimerWaitsUntilTheCompletionTagIsGone) {
    ecs::Entity e = WithTimer(world.Elapsed() - 1.0);  // over already
    world.Em().AddComponent<TimeDelayComplete_Tag>(e);
    std::vector<std::string> after;
    for (int tick = 0; tick < 4; ++tick) {
        world.Tick(kDt);
        after.push_back(State(e));
    }
    // Tick 1 only retires the old tag; tick 2 completes the timer; tick 3 carries the new tag.
    const std::vector<std::string> expected = {"DT", "D", "T", "-"};
    EXPECT_EQ(after, expected);
}

}  // namespace lotmerge::traffictest
