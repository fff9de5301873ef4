/*
 * Checks the update loop by recording which callbacks run, and in what order, over simulated
 * frames. Clients started through UpdateSystemExt append phase-tagged entries to one shared log,
 * and a test compares the whole log after a frame, so a missing, extra or misplaced call fails it.
 * A frame begins the clock, then runs updates, ticks and late phases in that order. The closing
 * test drives a full game world instead and checks that listed objects go inactive only when that
 * world updates.
 */
#include <gtest/gtest.h>

#include "common/GameWorld.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::supporttest {

using namespace UpdateSys;

struct Calls {
    std::vector<std::string> log;
};

class Client : public IUpdatable, public ILateUpdatable, public ISecondLateUpdatable {
public:
    Client(std::string name, Calls& calls) : _name(std::move(name)), _calls(calls) {}
    std::function<void()> onUpdate;
    void OnSystemUpdate(float) override {
        // Logged before onUpdate runs, so a callback that throws still leaves its entry.
        _calls.log.push_back("update:" + _name);
        if (onUpdate) onUpdate();
    }
    void OnSystemLateUpdate(float) override { _calls.log.push_back("late:" + _name); }
    void OnSystemSecondLateUpdate(float) override { _calls.log.push_back("second:" + _name); }

private:
    std::string _name;
    // A reference, so the clients of one test share a single log in true call order. The log must
    // outlive them.
    Calls& _calls;
};

class UpdateLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        // The fixture's world becomes the default before the two systems are fetched and stays so
        // until TearDown.
        ecs::World::SetDefaultGameObjectInjectionWorld(&world);
        loop = UpdateSystemExt::UpdateSystem();
        ticks = UpdateSystemExt::TickUpdateSystem();
    }
    // Runs before the fixture's members are destroyed, so the default never points at a dead
    // world.
    void TearDown() override { ecs::World::SetDefaultGameObjectInjectionWorld(nullptr); }
    // The late phases come last, which lets a late start made inside an update callback take
    // effect in the same frame.
    void Frame(float dt = 0.1f) {
        engine::Time::BeginFrame(dt);
        loop->Update();
        ticks->Update();
        loop->RunLatePhases();
    }

    ecs::World world{"update loop"};
    UpdateSystem* loop = nullptr;
    TickUpdateSystem* ticks = nullptr;
    Calls calls;
};

TEST_F(UpdateLoopTest, BufferedStartsAndStopsLetTheLastCallDecide) {
    Client twice("twice", calls), startStop("startStop", calls), stopStart("stopStart", calls);
    // Nothing runs until Frame(), so these calls only queue up. A double start must give one call,
    // start then stop none, and stop then start one.
    UpdateSystemExt::StartUpdate(&twice);
    UpdateSystemExt::StartUpdate(&twice);
    UpdateSystemExt::StartUpdate(&startStop);
    UpdateSystemExt::StopUpdate(&startStop);
    UpdateSystemExt::StopUpdate(&stopStart);
    UpdateSystemExt::StartUpdate(&stopStart);
    Frame();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:twice", "update:stopStart"}));
    UpdateSystemExt::StopUpdate(&twice);
    calls.log.clear();
    Frame();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:stopStart"}));
}

TEST_F(UpdateLoopTest, StartsAndStopsFromInsideCallbacksTakeEffectAtTheNextRun) {
    Client a("a", calls), b("b", calls), late("late", calls), fresh("fresh", calls);
    a.onUpdate = [&] {
        UpdateSystemExt::StopUpdate(&b);          // b still runs in this pass
        UpdateSystemExt::StartUpdate(&fresh);     // same phase: from the next frame
        UpdateSystemExt::StartLateUpdate(&late);  // late phase: this very frame
        // Makes the action one-time, so the second frame shows the settled state with no new
        // starts or stops.
        a.onUpdate = nullptr;
    };
    UpdateSystemExt::StartUpdate(&a);
    UpdateSystemExt::StartUpdate(&b);
    Frame();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:a", "update:b", "late:late"}));
    calls.log.clear();
    Frame();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:a", "update:fresh", "late:late"}));
}

TEST_F(UpdateLoopTest, ThrowingClientIsLoggedAndDroppedUnlessStartedAgain) {
    Client bad("bad", calls), good("good", calls);
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    UpdateSystemExt::StartUpdate(&bad);
    UpdateSystemExt::StartUpdate(&good);
    // Has to exist before the frame that throws, or the error would not be captured.
    log::CaptureSink capture;
    Frame();
    EXPECT_TRUE(capture.Contains(log::Level::Error, "[Update] Unhandled ex:: boom Stack: "));
    // The exception stays inside the loop: Frame() returns normally and the client after the
    // throwing one still gets its call.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:bad", "update:good"}));
    calls.log.clear();
    Frame();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:good"}));
    UpdateSystemExt::StartUpdate(&bad);
    calls.log.clear();
    Frame();
    // A restarted client joins at the end, so the order is now reversed. It throws again, but only
    // after its entry was logged.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:good", "update:bad"}));
}

TEST_F(UpdateLoopTest, StartAllUpdatesLeavesTheSecondLatePhaseOut) {
    Client both("both", calls);
    // Client has three updatable bases, so the cast names IUpdatable as the route to
    // IAnyUpdatable.
    UpdateSystemExt::StartAllUpdates(static_cast<IAnyUpdatable*>(static_cast<IUpdatable*>(&both)));
    Frame();
    // Client is also late-updatable, so it is started there; never in the second-late phase.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:both", "late:both"}));
    UpdateSystemExt::StartSecondLateUpdate(&both);
    calls.log.clear();
    Frame();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:both", "late:both", "second:both"}));
}

class SelfForgetting final : public IUpdatable {
public:
    explicit SelfForgetting(Calls& calls) : _calls(calls) {}
    // Withdraws the object from the loop as it dies, even when that happens in the middle of a
    // pass.
    ~SelfForgetting() override { UpdateSystemExt::Forget(this); }
    void OnSystemUpdate(float) override { _calls.log.push_back("update:forgetful"); }

private:
    Calls& _calls;
};

TEST_F(UpdateLoopTest, ObjectDestroyedDuringAPassIsNotCalledAgain) {
    Client killer("killer", calls);
    auto victim = std::make_unique<SelfForgetting>(calls);
    // The killer is started first, so the victim is destroyed before its own turn in the same
    // pass.
    killer.onUpdate = [&] { victim.reset(); };
    UpdateSystemExt::StartUpdate(&killer);
    UpdateSystemExt::StartUpdate(victim.get());
    Frame();
    Frame();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:killer", "update:killer"}));
}

class Tickable final : public ITickUpdatable {
public:
    float TimeBeforeTickUpdate() const override { return _before; }
    void SetTimeBeforeTickUpdate(float s) override { _before = s; }
    float UpdateTickRate() const override { return 1.0f; }
    void OnSystemTickUpdate(float dt) override { tickDeltas.push_back(dt); }
    std::vector<float> tickDeltas;

private:
    // Zero makes the object due on its first frame.
    float _before = 0.0f;
};

TEST_F(UpdateLoopTest, TickableFiresWhenItsJitteredIntervalHasPassed) {
    // A fixed seed makes the jittered interval the same on each run.
    random::Seed(7);
    Tickable t;
    UpdateSystemExt::StartTickUpdate(&t);
    Frame(0.25f);  // countdown 0: ticks on the first frame
    ASSERT_EQ(t.tickDeltas.size(), 1u);
    // After the tick the countdown holds the next interval, expected within 2 percent of the rate
    // of 1.0.
    const float interval = t.TimeBeforeTickUpdate();
    EXPECT_GE(interval, 0.98f);
    EXPECT_LE(interval, 1.02f);
    float summed = 0.0f;
    int frames = 0;
    // Uneven steps test the countdown off round numbers. With an interval of 1.0, ten frames sum
    // to 0.90 and the eleventh reaches 1.01, so it ticks there. The cap of 100 ends the loop if no
    // tick comes.
    while (t.tickDeltas.size() == 1 && frames < 100) {
        const float dt = frames % 2 ? 0.07f : 0.11f;
        Frame(dt);
        summed += dt;
        ++frames;
        if (t.tickDeltas.size() == 2) {
            // The callback gets the delta of the current frame, not the time since its previous
            // tick.
            EXPECT_FLOAT_EQ(t.tickDeltas.back(), dt);
        }
    }
    ASSERT_EQ(t.tickDeltas.size(), 2u);
    EXPECT_GE(summed, interval - 1e-5f);
    // An odd frame count means the last step was 0.11. Without that step the sum must still be
    // short of the interval, which proves the tick was not late.
    EXPECT_LT(summed - (frames % 2 ? 0.11f : 0.07f), interval);
}

}  // namespace lotmerge::supporttest

#include "frame/CustomBootstrap.h"
#include "platform/scene/Scene.h"
#include "support/update/DisableSceneObjectAfterUpdateSystem.h"

namespace lotmerge::supporttest {

TEST(DeferredDeactivation, ListedObjectsGoInactiveAtTheEndOfTheFrameUnlessUnlisted) {
    auto world = testing::BuildGameWorld();
    scene::Scene scene;
    auto& listed = scene.CreateObject("listed");
    auto& unlisted = scene.CreateObject("unlisted");
    auto& destroyed = scene.CreateObject("destroyed");
    DisableAfterUpdateExt::DisableAfterUpdate(listed);
    DisableAfterUpdateExt::DisableAfterUpdate(unlisted);
    DisableAfterUpdateExt::DisableAfterUpdate(destroyed);
    DisableAfterUpdateExt::RemoveFromDisabling(unlisted);
    // Destroyed while still listed, so the world update must cope with an entry whose object is
    // gone.
    scene.DestroyImmediate(destroyed);
    EXPECT_TRUE(listed.ActiveSelf());
    engine::Time::BeginFrame(1.0f / 60.0f);
    world->Update();
    EXPECT_FALSE(listed.ActiveSelf());
    EXPECT_TRUE(unlisted.ActiveSelf());
}

}  // namespace lotmerge::supporttest
