/*
 * Drives scenes by hand, one Update or LateUpdate at a time, and compares the callbacks their
 * components receive with an exact expected order. Recorder components append to a Journal, while
 * Hook components run a lambda from a callback to change the scene in mid-frame. A Journal is
 * declared before its Scene, because scene teardown still writes to it. Destroy only queues an
 * object, and LateUpdate or FlushDestroyed carries the removal out; DestroyImmediate acts at once.
 * The later tests tie subscriptions and routines to an owner and check that they end with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "SceneTestSupport.h"
#include "platform/log/Log.h"
#include "platform/rx/Subject.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"

namespace lotmerge::scene {
namespace {

using testing::Journal;
using testing::Recorder;

// Runs an arbitrary action from one lifecycle callback.
class Hook : public Component {
public:
    // On an active object Awake and OnEnable run inside AddComponent, before the caller can set
    // these members. Handlers for Start, Update and OnDestroy can still be set afterwards.
    std::function<void(Hook&)> onAwake, onEnable, onStart, onUpdate, onDestroy;

protected:
    void Awake() override { Run(onAwake); }
    void OnEnable() override { Run(onEnable); }
    void Start() override { Run(onStart); }
    void Update(float) override { Run(onUpdate); }
    void OnDestroy() override { Run(onDestroy); }

private:
    // Calling an empty std::function throws std::bad_function_call, so unset hooks are skipped. An
    // exception from the action itself passes through to the scene.
    void Run(const std::function<void(Hook&)>& f) {
        if (f) f(*this);
    }
};

TEST(Lifecycle, ComponentOnActiveObjectWakesAndEnablesAtOnceAndStartsBeforeItsFirstUpdate) {
    Journal j;  // outlives the scene, whose teardown still records
    Scene scene;
    SceneObject& o = scene.CreateObject("O");
    o.AddComponent<Recorder>(&j, "R");
    EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable"}));
    j.clear();
    // The first Update runs Start and then Update on the same component. The second one adds only
    // R.Update, since Start is not repeated.
    scene.Update(0.1f);
    scene.LateUpdate(0.1f);
    scene.Update(0.1f);
    EXPECT_EQ(j, (Journal{"R.Start", "R.Update", "R.LateUpdate", "R.Update"}));
}

TEST(Lifecycle, EnableAndDisableFollowTheWholeChainOfAncestors) {
    Journal j;
    Scene scene;
    SceneObject& parent = scene.CreateObject("Parent");
    // Switched off before the child gets its component, so adding the Recorder wakes nothing and
    // the first step expects an empty journal.
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(&j, "C");

    struct Step {
        const char* what;
        std::function<void()> act;
        Journal expected;
        bool childActiveInHierarchy;
    };
    // The steps build on each other, so their order matters. The child's own flag is turned off
    // while the parent is inactive, which is why activating the parent again leaves the child
    // silent until its own flag is back on.
    const Step steps[] = {
        {"component added under an inactive parent", [] {}, {}, false},
        {"parent activated", [&] { parent.SetActive(true); }, {"C.Awake", "C.OnEnable"}, true},
        {"parent deactivated", [&] { parent.SetActive(false); }, {"C.OnDisable"}, false},
        {"child deactivated under the inactive parent", [&] { child.SetActive(false); }, {}, false},
        {"parent activated, child still off", [&] { parent.SetActive(true); }, {}, false},
        {"child activated: enabled again, not woken again",
         [&] { child.SetActive(true); },
         {"C.OnEnable"},
         true},
        {"activating an active object changes nothing", [&] { child.SetActive(true); }, {}, true},
    };
    for (const Step& s : steps) {
        // Cleared before each step, so expected lists only what that step caused.
        j.clear();
        s.act();
        EXPECT_EQ(j, s.expected) << s.what;
        EXPECT_EQ(child.ActiveInHierarchy(), s.childActiveInHierarchy) << s.what;
    }
}

// One activation makes two passes over the subtree. An OnEnable can therefore rely on every
// component woken by the same activation, including those further down the tree, having had its
// Awake.
TEST(Lifecycle, EveryAwakeOfOneActivationRunsBeforeAnyOnEnableParentsFirst) {
    Journal j;
    Scene scene;
    SceneObject& root = scene.CreateObject("Root");
    root.SetActive(false);
    root.AddComponent<Recorder>(&j, "Root1");
    root.AddComponent<Recorder>(&j, "Root2");
    SceneObject& a = scene.CreateObject("A", &root);
    a.AddComponent<Recorder>(&j, "A");
    SceneObject& b = scene.CreateObject("B", &a);
    b.AddComponent<Recorder>(&j, "B");
    // Both passes go parent before child, and on one object in the order the components were
    // added: Root1, Root2, A, B.
    root.SetActive(true);
    EXPECT_EQ(j, (Journal{"Root1.Awake", "Root2.Awake", "A.Awake", "B.Awake", "Root1.OnEnable",
                          "Root2.OnEnable", "A.OnEnable", "B.OnEnable"}));
}

TEST(Lifecycle, StartRunsOnceAndOnlyWhileEnabled) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("O");
    auto& r = o.AddComponent<Recorder>(&j, "R");
    r.SetEnabled(false);  // disabled before its first frame: no Start yet
    scene.Update(0.1f);
    r.SetEnabled(true);
    scene.Update(0.1f);
    // Switching the object off and on again gives OnDisable and OnEnable but no second Start, so
    // the last frame adds only R.Update.
    o.SetActive(false);
    o.SetActive(true);
    scene.Update(0.1f);
    EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable", "R.Start",
                          "R.Update", "R.OnDisable", "R.OnEnable", "R.Update"}));
}

// Awake depends on the object being active, OnEnable on the object and the component's own flag
// together. A disabled component is thus woken by its object and enabled later by SetEnabled.
TEST(Lifecycle, AwakeRunsForADisabledComponentButEnableWaitsForIt) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("O");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(&j, "R");
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"R.Awake"}));
    EXPECT_FALSE(r.IsActiveAndEnabled());
    r.SetEnabled(true);
    EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable"}));
    EXPECT_TRUE(r.IsActiveAndEnabled());
}

// The order is that of component creation across the whole scene, not of objects: First is the
// older object, yet S comes before F. Every pending Start runs before the frame's first Update.
TEST(Lifecycle, UpdatesVisitComponentsInCreationOrderAndNewcomersWaitAFrame) {
    Journal j;
    Scene scene;
    SceneObject& first = scene.CreateObject("First");
    SceneObject& second = scene.CreateObject("Second");
    second.AddComponent<Recorder>(&j, "S");  // created before F, so it updates first
    first.AddComponent<Recorder>(&j, "F");
    auto& spawner = first.AddComponent<Hook>();
    bool spawned = false;
    // L wakes inside the running Update pass but is not visited by it. Its Start and first Update
    // fall in the second frame, and Start comes even before S.Update. The flag keeps the second
    // frame from spawning another.
    spawner.onUpdate = [&](Hook&) {
        if (spawned) return;
        spawned = true;
        scene.CreateObject("Late").AddComponent<Recorder>(&j, "L");
    };
    scene.Update(0.1f);
    scene.Update(0.1f);
    EXPECT_EQ(j, (Journal{"S.Awake", "S.OnEnable", "F.Awake", "F.OnEnable", "S.Start", "F.Start",
                          "S.Update", "F.Update", "L.Awake", "L.OnEnable", "L.Start", "S.Update",
                          "F.Update", "L.Update"}));
}

// The pass that runs Starts also picks up components added while it is running, so B starts and
// updates in this frame. A component created during Update has to wait for the next one.
TEST(Lifecycle, ComponentCreatedInAStartStartsAndUpdatesInTheSameFrame) {
    Journal j;
    Scene scene;
    auto& hook = scene.CreateObject("A").AddComponent<Hook>();
    hook.onStart = [&](Hook&) { scene.CreateObject("B").AddComponent<Recorder>(&j, "B"); };
    scene.Update(0.1f);
    EXPECT_EQ(j, (Journal{"B.Awake", "B.OnEnable", "B.Start", "B.Update"}));
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenDisablesBeforeDestroying) {
    Journal j;
    Scene scene;
    SceneObject& parent = scene.CreateObject("P");
    parent.AddComponent<Recorder>(&j, "P");
    SceneObject& child = scene.CreateObject("C", &parent);
    child.AddComponent<Recorder>(&j, "C");
    SceneObject& sleeper = scene.CreateObject("Z", &parent);
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(&j, "Z");  // never woke: gets no OnDestroy
    // Refs do not keep their targets alive. Both are taken while the child exists and must read
    // empty once it is gone.
    Ref<SceneObject> childRef = child;
    Ref<Recorder> recorderRef = *child.GetComponent<Recorder>();
    scene.Update(0.1f);
    j.clear();

    scene.Destroy(parent);
    scene.Destroy(parent);  // twice is harmless
    // The destroyed flag is set at once, while the object stays in the scene and sends no
    // callbacks until the end of the frame.
    EXPECT_TRUE(parent.IsDestroyed());
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(scene.RootCount(), 1u);
    scene.Update(0.1f);  // still updates within the frame
    scene.LateUpdate(0.1f);
    // Teardown runs at the end of LateUpdate, in two passes over the subtree: P and C are both
    // disabled before either gets OnDestroy. The second Destroy call adds no second round.
    EXPECT_EQ(j, (Journal{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
                          "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
}

TEST(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("O");
    auto& a = o.AddComponent<Recorder>(&j, "A");
    o.AddComponent<Recorder>(&j, "B");
    j.clear();
    scene.Destroy(a);
    // Carries out the queued destruction without running a frame, so no Start or Update gets into
    // the journal.
    scene.FlushDestroyed();
    EXPECT_EQ(j, (Journal{"A.OnDisable", "A.OnDestroy"}));
    ASSERT_EQ(o.ComponentCount(), 1u);
    EXPECT_EQ(o.GetComponent<Recorder>()->Tag(), "B");
}

// A cached lookup has to give the same answer as a fresh one after each change. An outdated entry
// would point at a destroyed component or hide a newly added one.
TEST(Lifecycle, RememberedLookupsFollowComponentsAddedAndRemoved) {
    class Other : public Component {};
    Scene scene;
    SceneObject& o = scene.CreateObject("O");
    // The empty answer is remembered too, until a component arrives.
    EXPECT_EQ(o.GetComponentCached<Recorder>(), nullptr);
    // A null journal makes these Recorders silent, as only their identity matters here.
    auto& a = o.AddComponent<Recorder>(nullptr, "A");
    auto& other = o.AddComponent<Other>();
    auto& b = o.AddComponent<Recorder>(nullptr, "B");
    struct Step {
        const char* what;
        std::function<void()> change;
        Recorder* recorder;
        bool hasOther;
    };
    const Step steps[] = {
        {"three added: the first of each type", [] {}, &a, true},
        {"the first recorder destroyed: the next one",
         [&] {
             scene.Destroy(a);
             // Destroy only queues the component; the flush removes it, so the lookup moves on
             // from a to b.
             scene.FlushDestroyed();
         },
         &b, true},
        {"the other type gone, at once", [&] { scene.DestroyImmediate(other); }, &b, false},
        {"the last recorder gone", [&] { scene.DestroyImmediate(b); }, nullptr, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(o.GetComponentCached<Recorder>(), step.recorder);
        EXPECT_EQ(o.GetComponentCached<Other>() != nullptr, step.hasOther);
        // The uncached search is the reference, so the cache is checked against it as well as
        // against the table.
        EXPECT_EQ(o.GetComponentCached<Recorder>(), o.GetComponent<Recorder>());
    }
}

TEST(Lifecycle, DestroyImmediateFromInsideAnUpdateIsSafe) {
    Journal j;
    Scene scene;
    SceneObject& victim = scene.CreateObject("Victim");
    auto& killer = scene.CreateObject("Killer").AddComponent<Hook>();
    victim.AddComponent<Recorder>(&j, "V");
    auto& suicidal = scene.CreateObject("Self").AddComponent<Hook>();
    killer.onUpdate = [&](Hook&) {
        // The scene is asked first because the second frame runs this again, when victim is a
        // reference to an object already gone.
        if (scene.Find("Victim")) scene.DestroyImmediate(victim);
    };
    // Destroys the object whose component is running this very callback, so the Update pass must
    // cope with losing the entry it is visiting.
    suicidal.onUpdate = [&](Hook& self) { scene.DestroyImmediate(self.Object()); };
    scene.Update(0.1f);
    scene.Update(0.1f);
    // The killer's component was made first, so it runs first and the victim never updates.
    EXPECT_EQ(j, (Journal{"V.Awake", "V.OnEnable", "V.Start", "V.OnDisable", "V.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 1u);
    EXPECT_EQ(&scene.Root(0), &killer.Object());
}

TEST(Lifecycle, ThrowingCallbackIsLoggedWithItsObjectAndTheOthersGoOn) {
    log::CaptureSink sink;
    log::SetConsoleEnabled(false);
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("Body");
    auto& bad = o.AddComponent<Hook>();
    // Set after AddComponent, which is early enough because Start waits for the first Update.
    bad.onStart = [](Hook&) { throw std::runtime_error("no wheels"); };
    o.AddComponent<Recorder>(&j, "R");
    scene.Update(0.1f);
    // The Recorder sits on the same object as the failing Hook and still gets its Start and Update
    // in that frame.
    EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable", "R.Start", "R.Update"}));
    EXPECT_TRUE(sink.Contains(log::Level::Error, "Start of"));
    EXPECT_TRUE(sink.Contains(log::Level::Error, "'Body'"));
    EXPECT_TRUE(sink.Contains(log::Level::Error, "no wheels"));
}

TEST(Lifecycle, ReparentingUnderAnInactiveObjectDisables) {
    Journal j;
    Scene scene;
    SceneObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    SceneObject& o = scene.CreateObject("O");
    o.AddComponent<Recorder>(&j, "R");
    j.clear();
    // Only the chain of ancestors changes, not the object's own flag. Moving it back to the root
    // with nullptr therefore enables it again without a second Awake.
    o.SetParent(&off);
    EXPECT_EQ(j, (Journal{"R.OnDisable"}));
    o.SetParent(nullptr);
    EXPECT_EQ(j, (Journal{"R.OnDisable", "R.OnEnable"}));
}

// A parent has to be in the same scene and outside the object's own subtree. A refused call logs
// one error and leaves the old parent in place, so three bad calls give three errors.
TEST(Lifecycle, ReparentingThatWouldBreakTheTreeIsRefused) {
    log::CaptureSink sink;
    log::SetConsoleEnabled(false);
    Scene scene, other;
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B", &a);
    SceneObject& foreign = other.CreateObject("F");
    a.SetParent(&b);  // into its own subtree
    a.SetParent(&a);
    b.SetParent(&foreign);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(sink.CountAt(log::Level::Error), 3u);
}

TEST(Lifecycle, SubscriptionsTiedToAnObjectEndWithItAfterOnDestroy) {
    Scene scene;
    rx::Subject<int> channel;
    std::vector<std::string> heard;
    SceneObject& o = scene.CreateObject("Listener");
    auto& hook = o.AddComponent<Hook>();
    // AddTo accepts an object or a component as owner. Both subscriptions end here, because
    // destroying the object destroys its component too.
    AddTo(channel.Subscribe([&](const int&) { heard.push_back("object"); }), o);
    AddTo(channel.Subscribe([&](const int&) { heard.push_back("component"); }), hook);
    // OnDestroy still hears the channel: disposal comes after it.
    hook.onDestroy = [&](Hook&) { channel.OnNext(0); };
    channel.OnNext(1);
    scene.DestroyImmediate(o);
    channel.OnNext(2);
    // The value 1 is heard twice, the 0 sent from OnDestroy twice more, and the 2 by nobody, which
    // makes four entries.
    EXPECT_EQ(heard, (std::vector<std::string>{"object", "component", "object", "component"}));
    EXPECT_EQ(channel.ObserverCount(), 0u);
}

TEST(Lifecycle, SubscriptionMayDestroyItsOwnObjectFromItsCallback) {
    Scene scene;
    rx::Subject<int> channel;
    int calls = 0;
    SceneObject& o = scene.CreateObject("Listener");
    // The callback disposes its own subscription by destroying the owner while OnNext is still
    // delivering. Subject must get through that, and the second OnNext must find no observer.
    AddTo(channel.Subscribe([&](const int&) {
        ++calls;
        scene.DestroyImmediate(o);
    }),
          o);
    channel.OnNext(1);
    channel.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST(Lifecycle, RoutineStopsWhenItsOwnerIsDisabled) {
    Scene scene;
    rx::FrameScheduler clock;
    SceneObject& o = scene.CreateObject("O");
    auto& hook = o.AddComponent<Hook>();
    int steps = 0;
    StartRoutine(
        hook, [&](float) { return ++steps, true; }, clock);
    clock.Tick(0.1f);
    clock.Tick(0.1f);
    // Disabling the owner ends the routine for good. The ticks while it is off and after it is on
    // again both leave steps at 2.
    o.SetActive(false);
    clock.Tick(0.1f);
    o.SetActive(true);
    clock.Tick(0.1f);
    EXPECT_EQ(steps, 2) << "a routine does not come back with its owner";

    log::CaptureSink sink;
    log::SetConsoleEnabled(false);
    o.SetActive(false);
    // Starting on an inactive owner logs a warning and the routine never steps, so the count stays
    // at 2.
    auto handle = StartRoutine(
        hook, [&](float) { return ++steps, true; }, clock);
    clock.Tick(0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(sink.Contains(log::Level::Warning, "not active and enabled"));
}

TEST(Lifecycle, SceneTeardownDisablesAndDestroysEverything) {
    Journal j;
    {
        // The inner scope destroys the scene while j still exists. Nothing calls Destroy, so the
        // entries come from teardown alone, with both disables ahead of both destroys.
        Scene scene;
        SceneObject& a = scene.CreateObject("A");
        a.AddComponent<Recorder>(&j, "A");
        scene.CreateObject("B", &a).AddComponent<Recorder>(&j, "B");
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
}

}  // namespace
}  // namespace lotmerge::scene
