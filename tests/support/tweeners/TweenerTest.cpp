/*
 * Runs the canvas fader, mover, z rotator, scaler and local mover inside the stepped world of the
 * fixture. A typical test builds an object from JSON, hooks counters to the tweener's channels
 * before calling DoA or DoB, then steps frames of an eighth of a second and compares the target's
 * value, the counts and the state. Because the step is exact in binary, positions can be compared
 * with plain equality at a known frame. The loop merges stops at the start of a run, so the checks
 * of InLoop come after at least one frame beyond the end of the tween.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"
#include "support/tweeners/ABCanvasFader.h"
#include "support/tweeners/ABLocalMover.h"
#include "support/tweeners/ABMover.h"
#include "support/tweeners/ABRotatorZ.h"
#include "support/tweeners/ABScaler.h"

namespace lotmerge::tweentest {
namespace {

using Tweening::ABState;

// ---- canvas fader ----

const char* kScreen = R"({"name": "Screen", "components": [
    {"type": "TweenTest.CanvasGroup"},
    {"type": "ABCanvasFader", "fields": {"cg": "." %s}}]})";

// The extra text lands directly behind the cg field, so it has to begin with a comma to keep the
// JSON valid.
std::string Screen(const std::string& extraFields = "") {
    return Filled(kScreen, extraFields);
}

// One second is eight frames here: alpha rises by 0.125 per frame, so frame seven shows 0.875 with
// no arrival and frame eight shows 1 and raises it.
TEST_F(TweenWorld, FaderWithDefaultsFadesInOverOneSecondThenOutFromFullOpacity) {
    auto& root = Make(Screen());
    auto& fader = Get<Tweening::ABCanvasFader>(root);
    auto& group = Get<FakeCanvasGroup>(root);
    Counter aReached, bReached;
    aReached.Watch(fader.AReached());
    bReached.Watch(fader.BReached());

    fader.DoB();
    EXPECT_TRUE(group.blocks) << "blocks touches while heading to B";
    Frames(7, kEighth);
    EXPECT_FLOAT_EQ(group.alpha, 0.875f);
    EXPECT_EQ(bReached.count, 0);
    Frame(kEighth);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(fader.CurrentState(), ABState::BState);
    // The spare frames give the loop a run in which to merge the fader's stop, and would show a
    // second arrival if the fader kept updating.
    Frames(4, kEighth);
    EXPECT_EQ(bReached.count, 1) << "reaching B is raised once";
    EXPECT_EQ(InLoop(), 0u);

    group.alpha = 0.3f;  // whatever it shows now, a fade to A starts from B's value
    fader.DoA();
    // No frame has run since DoA, so the jump from 0.3 to 1 is written by DoA itself and not by
    // the first update.
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_FALSE(group.blocks);
    Frames(8, kEighth);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(aReached.count, 1);
    EXPECT_EQ(fader.CurrentState(), ABState::AState);
}

TEST_F(TweenWorld, FaderSwitchesInteractivityAtTheStates) {
    auto& root =
        Make(Screen(R"(, "disableInteractivityOnB": true, "enableInteractivityOnA": true)"));
    auto& fader = Get<Tweening::ABCanvasFader>(root);
    auto& group = Get<FakeCanvasGroup>(root);
    fader.DoB();
    Frames(8, kEighth);
    // The fake group starts out interactable, so a false here can only have been written by the
    // fader.
    EXPECT_FALSE(group.interactable);
    fader.DoA();
    EXPECT_TRUE(group.interactable) << "DoA already enables";
    // ForceB lands while the fade to A is still pending and needs no frame: the group is in its B
    // condition as soon as the call returns.
    fader.ForceB();
    EXPECT_FALSE(group.interactable);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST_F(TweenWorld, FaderWithATypeItCannotAnimateIsDroppedByTheLoop) {
    // The sink has to exist before the first frame, because the error is logged while the loop
    // runs the fader.
    log::CaptureSink sink;
    auto& root = Make(Screen(R"(, "tweenType": "CustomCurve")"));
    auto& fader = Get<Tweening::ABCanvasFader>(root);
    auto& group = Get<FakeCanvasGroup>(root);
    fader.DoB();
    // Three frames are run so that the error count means something: a client left in the loop
    // would fail in each of them and log three errors, where one is expected.
    Frames(3, kEighth);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_TRUE(sink.Contains(log::Level::Error, "[Update] Unhandled ex:: "));
    EXPECT_TRUE(sink.Contains(log::Level::Error, "CustomCurve"));
    EXPECT_EQ(sink.CountAt(log::Level::Error), 1u) << "dropped after its first frame";
    EXPECT_EQ(InLoop(), 0u);
}

// ---- mover ----

const char* kTrack = R"({"name": "Track", "components": [{"type": "ABMover", "fields": {
      "pointA": "A", "pointB": "B", "objToMove": "Thing", "duration": 2 %s}}],
    "children": [{"name": "A"}, {"name": "B", "position": [4, 0, 0]},
                 {"name": "Thing"}]})";

// The meaning of the fixed duration of 2 depends on the tween type: by default the mover treats it
// as a speed in units per second, with Lerp as a time in seconds. A and B lie 4 units apart, so a
// leg takes 2 seconds either way, but only the default lets the time vary with the distance.
std::string Track(const std::string& extraFields = "") {
    return Filled(kTrack, extraFields);
}

TEST_F(TweenWorld, LoopingMoverPingPongsRaisingCompleteAtEachEnd) {
    auto& root = Make(Track(R"(, "loop": true)"));
    auto& mover = Get<Tweening::ABMover>(root);
    Counter aReached, bReached, complete, started;
    aReached.Watch(mover.AReached());
    bReached.Watch(mover.BReached());
    complete.Watch(mover.Complete());
    started.Watch(mover.OnStarted());
    mover.DoB();  // 2 units per second, 4 units: 2 seconds each way
    Frames(16, kEighth);
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(root.Find("Thing")->GetTransform().Position(), glm::vec3(4, 0, 0));
    Frames(16, kEighth);
    EXPECT_EQ(aReached.count, 1);
    // With the 32 frames before, this makes 64 frames, or four legs of 16: two arrivals at each
    // end and four completions. Started is one higher because DoB raises it once and each of the
    // four turns raises it again for the next leg.
    Frames(32, kEighth);
    EXPECT_EQ(aReached.count, 2);
    EXPECT_EQ(bReached.count, 2);
    EXPECT_EQ(complete.count, 4);
    EXPECT_EQ(started.count, 5);
    EXPECT_TRUE(mover.IsRunning());
}

TEST_F(TweenWorld, MoverFollowsATargetThatMovesDuringTheFlight) {
    auto& root = Make(Track(R"(, "pointBOffset": [0, 1, 0])"));
    auto& mover = Get<Tweening::ABMover>(root);
    Counter bReached;
    bReached.Watch(mover.BReached());
    mover.DoB();
    Frames(4, kEighth);
    // The goal is read afresh during the flight, so moving B bends the path. After 4 frames the
    // object is 1 unit along its way, about 6.1 units from the new goal; at 2 units per second
    // that takes about 25 frames, well inside the 40 that follow. The offset still applies, hence
    // y ends at 1.
    root.Find("B")->GetTransform().SetPosition({0, 0, 6});
    Frames(40, kEighth);
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(root.Find("Thing")->GetTransform().Position(), glm::vec3(0, 1, 6));
    EXPECT_FALSE(mover.IsRunning());
    EXPECT_TRUE(mover.IsReachedPreviously(ABState::BState));
    // The mover is already at rest, yet Stop still has an effect: it clears the remembered arrival
    // that the line before could read.
    mover.Stop();
    EXPECT_FALSE(mover.IsReachedPreviously(ABState::BState));
}

TEST_F(TweenWorld, TimedMoverArrivesWhenItsDurationIsOver) {
    auto& root = Make(Track(R"(, "tweenType": "Lerp")"));
    auto& mover = Get<Tweening::ABMover>(root);
    auto& thing = root.Find("Thing")->GetTransform();
    Counter bReached;
    bReached.Watch(mover.BReached());
    mover.DoB();
    // Eight frames are 1 second of the 2, so the object stands at x = 2; with Lerp the progress
    // depends on elapsed time alone.
    Frames(8, kEighth);
    EXPECT_EQ(thing.Position(), glm::vec3(2, 0, 0)) << "half way after half of 2 s";
    EXPECT_EQ(bReached.count, 0);
    Frames(8, kEighth);
    EXPECT_EQ(thing.Position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(bReached.count, 1);
}

// Only pointA is set, so ForceA knows where to go but has nothing to place. It must return quietly
// and must not report an arrival that didn't happen.
TEST_F(TweenWorld, MoverForceWithoutItsObjectDoesNothing) {
    auto& root =
        Make(R"({"name": "M", "components": [{"type": "ABMover", "fields": {"pointA": "."}}]})");
    auto& mover = Get<Tweening::ABMover>(root);
    Counter reached;
    reached.Watch(mover.AReached());
    mover.ForceA();
    EXPECT_EQ(reached.count, 0);
}

// ---- rotator about z ----

TEST_F(TweenWorld, RotatorZTurnsOverItsDurationAndReportsArrivalThenCompletion) {
    auto& root = Make(R"({"name": "Needle", "components": [{"type": "ABRotatorZ", "fields": {
        "target": ".", "angleA": 0, "angleB": 90, "durationSpeed": 1}}]})");
    auto& rotator = Get<Tweening::ABRotatorZ>(root);
    // Both handlers write into one list because two separate counters could show that each channel
    // was raised, but not which came first.
    std::vector<std::string> order;
    auto s1 = rotator.BReached().Subscribe([&](const rx::Unit&) { order.push_back("B"); });
    auto s2 = rotator.Complete().Subscribe([&](const rx::Unit&) { order.push_back("Complete"); });
    rotator.DoB();
    // CurrentState changes on arrival and not on the request, so code that reads it during a turn
    // still gets the old state.
    EXPECT_EQ(rotator.CurrentState(), ABState::AState) << "the state being left";
    // The turn of 90 degrees takes 1 second, so 4 frames bring it to 45 and 8 to 90.
    Frames(4, kEighth);
    EXPECT_NEAR(root.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
    Frames(4, kEighth);
    EXPECT_NEAR(root.GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "Complete"}));
    EXPECT_EQ(rotator.CurrentState(), ABState::BState);
    rotator.ForceA();
    EXPECT_NEAR(root.GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

// ---- scaler ----

TEST_F(TweenWorld, ScalerStopsWithinItsToleranceOfTheGoal) {
    // For the default tween type durationToB is a speed: 4 per second gives steps of 4 × 0.125 =
    // 0.5. After two steps 0.73 of the diagonal is left, squared 0.54, which is over the tolerance
    // of 0.1; after the third 0.23 is left, squared 0.05, which counts as arrived.
    auto& root = Make(R"({"name": "Pop", "scale": [1, 1, 1], "components": [{"type": "ABScaler",
        "fields": {"objToScale": ".", "scaleA": [1, 1, 1], "scaleB": [2, 2, 2], "durationToB": 4}}]})");
    auto& scaler = Get<Tweening::ABScaler>(root);
    Counter bReached;
    bReached.Watch(scaler.BReached());
    scaler.DoB();
    EXPECT_TRUE(scaler.IsRunning());
    Frames(2, kEighth);  // 0.5 per frame along the diagonal of length 1.73
    EXPECT_EQ(bReached.count, 0);
    Frame(kEighth);  // 0.23 short: within the squared tolerance of 0.1
    EXPECT_EQ(bReached.count, 1);
    EXPECT_FALSE(scaler.IsRunning());
    EXPECT_EQ(scaler.CurrentState(), ABState::BState);
    const glm::vec3 s = root.GetTransform().LocalScale();
    // The scaler doesn't snap to the goal on arrival: each axis stays at 1 + 1.5 / 1.73, about
    // 1.87, rather than 2.
    EXPECT_NEAR(s.x, 1.0f + 1.5f / std::sqrt(3.0f), 1e-5f);
}

TEST_F(TweenWorld, LoopingScalerRunsItsCountOfLoopsThenLeavesTheLoop) {
    auto& root = Make(R"({"name": "Pulse", "components": [{"type": "ABScaler", "fields": {
        "objToScale": ".", "scaleA": [1, 1, 1], "scaleB": [3, 3, 3], "tweenType": "Lerp",
        "durationToA": 0.25, "durationToB": 0.25, "loop": true, "loopCount": 1}}]})");
    auto& scaler = Get<Tweening::ABScaler>(root);
    Counter aReached, bReached;
    aReached.Watch(scaler.AReached());
    bReached.Watch(scaler.BReached());
    scaler.DoB();
    // A leg of 0.25 seconds is two frames, so the first frame shows the midpoint 2, the second
    // reaches B and the fourth is back at A.
    Frame(kEighth);
    EXPECT_EQ(root.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    Frame(kEighth);
    EXPECT_EQ(bReached.count, 1);
    Frames(2, kEighth);
    EXPECT_EQ(aReached.count, 1);
    EXPECT_EQ(root.GetTransform().LocalScale(), glm::vec3(1, 1, 1));
    // Eight frames would be enough for two more round trips, so unchanged counts show that the
    // loop really ended. A loop count of 1 covers one arrival at B and one at A.
    Frames(8, kEighth);
    EXPECT_EQ(aReached.count + bReached.count, 2) << "one loop counted, then it stopped";
    EXPECT_EQ(InLoop(), 0u);
    EXPECT_EQ(scaler.CurrentState(), ABState::AState) << "looping leaves the state alone";
}

// Each step is 0.125 and the tolerance reaches about 0.32 from A, so the scale is still near A
// after the first two frames. Without regard to the direction of travel these would be counted as
// arrivals.
TEST_F(TweenWorld, LoopingScalerLeavingAIsNotTakenAsArrivingThere) {
    // Small steps stay within the (squared) tolerance of A for several frames on the way out.
    auto& root = Make(R"({"name": "Pulse", "components": [{"type": "ABScaler", "fields": {
        "objToScale": ".", "scaleA": [1, 1, 1], "scaleB": [3, 3, 3], "durationToA": 1,
        "durationToB": 1, "loop": true, "infiniteLoop": true}}]})");
    auto& scaler = Get<Tweening::ABScaler>(root);
    Counter aReached, bReached;
    aReached.Watch(scaler.AReached());
    bReached.Watch(scaler.BReached());
    scaler.DoB();
    Frames(8, kEighth);
    EXPECT_EQ(aReached.count, 0);
    EXPECT_GT(root.GetTransform().LocalScale().x, 1.5f);
    // The diagonal is 3.46 long, so B comes within tolerance after about 26 frames and A again
    // after about 24 more. Frame 48 therefore falls after the first B and before the first A, and
    // frame 88 before the second A.
    Frames(40, kEighth);
    EXPECT_EQ(bReached.count, 1);
    Frames(40, kEighth);
    EXPECT_EQ(aReached.count, 1);
}

// ---- local mover ----

const char* kRail = R"({"name": "Rail", "components": [{"type": "ABLocalMover", "fields": {
      "pointA": "A", "pointB": "B", "objToMove": "Car", "minMaxSpeed": [%s]}}],
    "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 2]}, {"name": "Car"}]})";

// The text fills the minMaxSpeed array, so it must hold two numbers separated by a comma, lowest
// first.
std::string Rail(const char* speeds) {
    return Filled(kRail, speeds);
}

TEST_F(TweenWorld, LocalMoverAskedForTheStateItRestsInDoesNothing) {
    // Equal bounds fix the speed at 4, which makes steps of 0.5 and covers the 2 units to B in
    // exactly four frames.
    auto& root = Make(Rail("4, 4"));
    auto& mover = Get<Tweening::ABLocalMover>(root);
    auto& car = root.Find("Car")->GetTransform();
    Counter started, bReached;
    started.Watch(mover.OnStarted());
    bReached.Watch(mover.BReached());
    mover.DoB();
    Frames(4, kEighth);
    EXPECT_EQ(car.LocalPosition(), glm::vec3(0, 0, 2));
    EXPECT_EQ(bReached.count, 1);
    EXPECT_FALSE(mover.IsRunning());

    // Pushing the car off B by hand shows that the mover judges by its state and not by position:
    // it is in B, so another DoB neither starts nor pulls the car back.
    car.SetLocalPosition({0, 0, 1});
    mover.DoB();
    Frames(4, kEighth);
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(car.LocalPosition(), glm::vec3(0, 0, 1)) << "nothing moved it";
    EXPECT_EQ(InLoop(), 0u);

    // The refusal applies only to the state it rests in: DoA starts as usual, from wherever the
    // car was left.
    mover.DoA();
    Frames(4, kEighth);
    EXPECT_EQ(started.count, 2);
    EXPECT_EQ(car.LocalPosition(), glm::vec3(0, 0, 0));
}

TEST_F(TweenWorld, LocalMoverDrawsItsSpeedFromTheRange) {
    auto& root = Make(Rail("1, 3"));
    auto& mover = Get<Tweening::ABLocalMover>(root);
    mover.DoB();
    Frame(kEighth);
    // One frame is enough to read the speed: even at 3 the car covers 0.375 of the 2 units, so
    // arriving at B can't cut the step short. The bounds are therefore 0.125 and 0.375.
    const float moved = root.Find("Car")->GetTransform().LocalPosition().z;
    EXPECT_GE(moved, 1 * kEighth);
    EXPECT_LE(moved, 3 * kEighth);
}

}  // namespace
}  // namespace lotmerge::tweentest
