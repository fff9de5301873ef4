/*
 * Checks the tweeners that act on rectangles, colours and opacity, with the fake targets from the
 * shared support header in place of real UI objects. The JSON puts the fake and the tweener on one
 * object and links them by the path ".", so the test can read the fields the tweener wrote through
 * the interface. Control then follows one pattern: request a state, step frames of an eighth of a
 * second, and compare values and arrival counts. One test also restarts tweeners from inside their
 * own arrival handler, which depends on the order in which they finish and report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "support/tweeners/ABAlphaSpriteTweener.h"
#include "support/tweeners/ABAnchoredMover.h"
#include "support/tweeners/ABColorTweener.h"
#include "support/tweeners/ABOffsetTweener.h"
#include "support/tweeners/ABRectTrmSizeTweener.h"
#include "support/tweeners/ABScaler.h"

namespace lotmerge::tweentest {
namespace {

using Tweening::ABState;

// Left and top go unchanged into the lower offset, while right and bottom are negated into the
// upper one. Half way through the default second this gives (5, 10) and (-15, -20).
TEST_F(TweenWorld, OffsetTweenerWithDefaultsArrivesAfterOneSecondAndForceRaisesNothing) {
    auto& root = Make(R"({"name": "Panel", "components": [{"type": "TweenTest.Rect"},
        {"type": "ABOffsetTweener", "fields": {"objToTween": ".", "BLeftTop": [10, 20],
         "BRightBottom": [30, 40]}}]})");
    auto& tweener = Get<Tweening::ABOffsetTweener>(root);
    auto& rect = Get<FakeRect>(root);
    Counter aReached, bReached;
    aReached.Watch(tweener.AReached());
    bReached.Watch(tweener.BReached());
    tweener.DoB();
    Frames(4, kEighth);
    EXPECT_EQ(rect.offsetMin, glm::vec2(5, 10));
    EXPECT_EQ(rect.offsetMax, glm::vec2(-15, -20)) << "the upper offset is the negated inset";
    Frames(3, kEighth);
    EXPECT_EQ(bReached.count, 0);
    Frame(kEighth);
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(rect.offsetMin, glm::vec2(10, 20));
    EXPECT_EQ(rect.offsetMax, glm::vec2(-30, -40));
    // More frames after the arrival show that it isn't raised again, and let the loop merge the
    // stop before InLoop is read.
    Frames(4, kEighth);
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(InLoop(), 0u);

    // The A insets are left out of the JSON and count as zero, so ForceA clears the offsets at
    // once, without a frame and without telling subscribers.
    tweener.ForceA();
    EXPECT_EQ(rect.offsetMin, glm::vec2(0, 0));
    EXPECT_EQ(aReached.count, 0);
}

TEST_F(TweenWorld, SizeTweenerThatRanToAAndThenToBReportsOnlyB) {
    auto& root = Make(
        R"({"name": "Bar", "components": [{"type": "TweenTest.Rect", "fields": {"size": [0, 10]}},
        {"type": "ABRectTrmSizeTweener", "fields": {"objToResize": ".", "sizeA": [0, 10],
         "sizeB": [100, 10], "durationToA": 400, "durationToB": 400}}]})");
    auto& tweener = Get<Tweening::ABRectTrmSizeTweener>(root);
    auto& rect = Get<FakeRect>(root);
    Counter aReached, bReached;
    aReached.Watch(tweener.AReached());
    bReached.Watch(tweener.BReached());
    // The bar already has size A, but the request is not ignored: the tweener starts, finds itself
    // at the goal in the next frame and reports A. The local mover, by contrast, refuses a request
    // for the state it rests in.
    tweener.DoA();
    Frame(kEighth);
    EXPECT_EQ(aReached.count, 1);
    tweener.DoB();
    // The speed of 400 gives 50 per frame, so the width goes 0, 50, 100 and B is reached on the
    // second frame.
    Frame(kEighth);
    EXPECT_EQ(rect.size, glm::vec2(50, 10));
    Frame(kEighth);
    EXPECT_EQ(rect.size, glm::vec2(100, 10));
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(aReached.count, 1) << "no second A on the way to B";
    EXPECT_EQ(tweener.CurrentState(), ABState::BState);
    EXPECT_FALSE(tweener.IsRunning());
}

// The placeholder is the width at B. Speeds are 1 unit per second both ways, and one loop is
// allowed.
const char* kBar = R"({"name": "Bar", "components": [{"type": "TweenTest.Rect"},
    {"type": "ABRectTrmSizeTweener", "fields": {"objToResize": ".", "sizeA": [0, 0],
     "sizeB": [%s, 0], "durationToA": 1, "durationToB": 1, "loop": true, "loopCount": 1}}]})";

TEST_F(TweenWorld, LoopingSizeTweenerCountsAnEndOnlyWhileHeadingForIt) {
    // The small width is chosen against the tolerance: steps of 0.125 leave the bar at 0.125 and
    // 0.25 after two frames, both still close enough to A to pass for an arrival if the heading
    // were ignored.
    auto& root = Make(Filled(kBar, "1"));  // 1/8 per frame: two frames within the tolerance
    auto& tweener = Get<Tweening::ABRectTrmSizeTweener>(root);
    Counter aReached, bReached;
    aReached.Watch(tweener.AReached());
    bReached.Watch(tweener.BReached());
    tweener.DoB();
    Frames(2, kEighth);
    EXPECT_EQ(aReached.count, 0) << "leaving A is not arriving there";
    // Six frames in all make 0.75, which counts as B although the full width is never needed for
    // the report.
    Frames(4, kEighth);  // 0.75: within 0.25 of B
    EXPECT_EQ(bReached.count, 1);
    Frames(2, kEighth);
    EXPECT_EQ(bReached.count, 1) << "leaving B is not arriving there";
    Frames(4, kEighth);
    EXPECT_EQ(aReached.count, 1);
    // Sixteen frames are longer than the whole round trip of twelve before them, so a further loop
    // would show up in the counts.
    Frames(16, kEighth);
    EXPECT_EQ(aReached.count + bReached.count, 2) << "one loop counted, then it stopped";
    EXPECT_EQ(InLoop(), 0u);
    // For a looping tweener only the loop's client count tells that it has ended; the non-looping
    // size tweener above does clear the flag on arrival.
    EXPECT_TRUE(tweener.IsRunning()) << "looping leaves the running flag set";
    EXPECT_EQ(tweener.CurrentState(), ABState::AState);
}

// The restart is requested while the tweener is still inside the update that reports B. It
// survives only if the tweener has finished its own stopping before it raises the channel;
// clearing the flag or leaving the loop afterwards would cancel the new run.
TEST_F(TweenWorld, TwoStateTweenersCanBeRestartedFromTheirArrival) {
    auto& bar = Make(R"({"name": "Bar", "components": [{"type": "TweenTest.Rect"},
        {"type": "ABRectTrmSizeTweener", "fields": {"objToResize": ".", "sizeA": [0, 0],
         "sizeB": [100, 0], "durationToA": 400, "durationToB": 400}}]})");
    auto& sizer = Get<Tweening::ABRectTrmSizeTweener>(bar);
    auto& pop = Make(R"({"name": "Pop", "components": [{"type": "ABScaler", "fields": {
        "objToScale": ".", "scaleA": [1, 1, 1], "scaleB": [2, 2, 2], "tweenType": "Lerp",
        "durationToA": 0.25, "durationToB": 0.25}}]})");
    auto& scaler = Get<Tweening::ABScaler>(pop);
    auto& tint = Make(R"({"name": "Tint", "components": [{"type": "TweenTest.Graphic"},
        {"type": "ABColorTweener", "fields": {"graphicToTween": ".", "aColor": [1, 1, 1, 1],
         "bColor": [0, 0, 0, 1], "durationSpeed": 4}}]})");
    auto& colour = Get<Tweening::ABColorTweener>(tint);
    auto& panel = Make(R"({"name": "Panel", "components": [{"type": "TweenTest.Rect"},
        {"type": "ABOffsetTweener", "fields": {"objToTween": ".", "tweenDuration": 0.25,
         "BLeftTop": [10, 20], "BRightBottom": [30, 40]}}]})");
    auto& offset = Get<Tweening::ABOffsetTweener>(panel);
    // The settings are matched so that each tweener needs two frames per leg: 50 of 100 for the
    // size, half of 0.25 seconds for the scale and the offsets, and 0.5 per colour channel. One
    // set of frame counts then fits all four through the base class.
    std::vector<Tweening::ABTweener*> tweeners{&sizer, &scaler, &colour, &offset};
    for (Tweening::ABTweener* t : tweeners) {
        const std::string name = t->Object().Name();
        Counter aReached;
        aReached.Watch(t->AReached());
        // The handler takes the pointer by value, so it stays tied to this tweener and not to the
        // loop variable.
        auto back = t->BReached().Subscribe([t](const rx::Unit&) { t->DoA(); });
        t->DoB();
        Frames(3, kEighth);  // at B after two frames
        // The tweeners run one after the other, so a count of 1 can only be the current one. The
        // third frame is the first after B, which proves that the restart was registered.
        EXPECT_EQ(InLoop(), 1u) << name << " heads back to A";
        Frames(4, kEighth);
        EXPECT_EQ(aReached.count, 1) << name;
        EXPECT_EQ(InLoop(), 0u) << name;
        EXPECT_FALSE(t->IsRunning()) << name;
        // The restart is unhooked once its tweener has been checked, so a later arrival at B would
        // not send it back again.
        back->Dispose();
    }
    EXPECT_EQ(sizer.CurrentState(), ABState::AState);
    EXPECT_EQ(scaler.CurrentState(), ABState::AState);
    EXPECT_EQ(colour.CurrentState(), ABState::AState);
    EXPECT_EQ(Get<FakeRect>(bar).size, glm::vec2(0, 0));
    EXPECT_EQ(pop.GetTransform().LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(Get<FakeGraphic>(tint).color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(Get<FakeRect>(panel).offsetMin, glm::vec2(0, 0));
    EXPECT_EQ(Get<FakeRect>(panel).offsetMax, glm::vec2(0, 0));
}

// A speed of 400 covers the 100 units in two frames. The points have a z of 5, but the rectangle
// holds only x and y, and the unused depth must not keep the mover from arriving.
TEST_F(TweenWorld, AnchoredMoverRunsToEachStateAndForceNeedsARectangle) {
    auto& root = Make(R"({"name": "Popup", "components": [{"type": "TweenTest.Rect"},
        {"type": "ABAnchoredMover", "fields": {"objToMove": ".", "initialA": [0, 0, 5],
         "destinationB": [0, 100, 5], "movementSpeed": 400}}]})");
    auto& mover = Get<Tweening::ABAnchoredMover>(root);
    auto& rect = Get<FakeRect>(root);
    Counter bReached, complete;
    bReached.Watch(mover.BReached());
    complete.Watch(mover.Complete());
    mover.DoB();
    Frames(2, kEighth);
    EXPECT_EQ(rect.anchored, glm::vec2(0, 100));
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(complete.count, 0) << "the anchored mover raises no Complete";
    mover.ForceA();
    EXPECT_EQ(rect.anchored, glm::vec2(0, 0));

    // With no objToMove there is no rectangle to write to, so ForceA has to leave without raising
    // the arrival.
    auto& loose = Make(R"({"name": "Loose", "components": [{"type": "ABAnchoredMover"}]})");
    auto& looseMover = Get<Tweening::ABAnchoredMover>(loose);
    Counter looseA;
    looseA.Watch(looseMover.AReached());
    looseMover.ForceA();
    EXPECT_EQ(looseA.count, 0);
}

TEST_F(TweenWorld, ColourTweenerStepsEachChannelAndFailsOnBackEasing) {
    auto& root = Make(R"({"name": "Label", "components": [
        {"type": "TweenTest.Graphic", "fields": {"color": [1, 1, 1, 1]}},
        {"type": "ABColorTweener", "fields": {"graphicToTween": ".", "aColor": [1, 1, 1, 1],
         "bColor": [1, 0, 0, 0.5], "durationSpeed": 4}}]})");
    auto& tweener = Get<Tweening::ABColorTweener>(root);
    auto& graphic = Get<FakeGraphic>(root);
    Counter bReached;
    bReached.Watch(tweener.BReached());
    tweener.DoB();
    // Every channel moves on its own by up to 4 × 0.125 = 0.5 per frame. Green and blue need two
    // frames, opacity is done after one and waits at 0.5, red has no way to go; B is raised once,
    // when the last channel is there.
    Frame(kEighth);
    EXPECT_EQ(graphic.color, glm::vec4(1, 0.5f, 0.5f, 0.5f));
    Frame(kEighth);
    EXPECT_EQ(graphic.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(bReached.count, 1);
    EXPECT_EQ(tweener.CurrentState(), ABState::BState);

    // The sink is created before the failing tweener starts so that its error is recorded.
    log::CaptureSink sink;
    auto& bad = Make(R"({"name": "Bad", "components": [{"type": "TweenTest.Graphic"},
        {"type": "ABColorTweener", "fields": {"graphicToTween": ".", "tweenType": "InOutBack",
         "bColor": [0, 0, 0, 1]}}]})");
    Get<Tweening::ABColorTweener>(bad).DoB();
    Frames(2, kEighth);
    EXPECT_TRUE(sink.Contains(log::Level::Error, "InOutBack is not implemented for colours"));
    // The graphic still has its initial white, so the unsupported easing failed before any colour
    // was written.
    EXPECT_EQ(Get<FakeGraphic>(bad).color, glm::vec4(1.0f));
}

TEST_F(TweenWorld, SpriteOpacityWithTheDefaultCurveStaysOpaqueInEveryState) {
    auto& root = Make(R"({"name": "Marker", "components": [
        {"type": "TweenTest.Graphic", "fields": {"color": [0.2, 0.4, 0.6, 0.3]}},
        {"type": "ABAlphaSpriteTweener", "fields": {"sprites": ["."], "durationToA": 0.5,
         "durationToB": 0.5}}]})");
    auto& tweener = Get<Tweening::ABAlphaSpriteTweener>(root);
    auto& sprite = Get<FakeGraphic>(root);
    Counter aReached, bReached;
    aReached.Watch(tweener.AReached());
    bReached.Watch(tweener.BReached());
    tweener.DoA();
    // One frame already lifts the opacity from 0.3 to 1, because the default curve gives full
    // opacity from the start; the arrival still waits for the four frames of the half second.
    Frame(kEighth);
    EXPECT_EQ(sprite.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << "colour kept, opacity 1";
    Frames(3, kEighth);
    EXPECT_EQ(aReached.count, 1);
    tweener.DoB();
    Frames(4, kEighth);
    EXPECT_EQ(bReached.count, 1);
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
    // Opacity is 1 in both states with this curve, so it is zeroed by hand first; otherwise the
    // check could not tell whether ForceA wrote anything.
    sprite.color.a = 0.0f;
    tweener.ForceA();
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
    EXPECT_EQ(tweener.CurrentState(), ABState::AState);
}

// With the linear curve A is transparent and B opaque: two of the four frames to A give 0.5, and
// the fourth gives 0. The field durationToB is left out and counts as zero, so the way back takes
// a single frame, in which the value is set and B is raised.
TEST_F(TweenWorld, SpriteOpacityFadesWithALinearCurveAndAZeroDurationIsInstant) {
    auto& root = Make(R"({"name": "Marker", "components": [{"type": "TweenTest.Graphic"},
        {"type": "ABAlphaSpriteTweener", "fields": {"sprites": ["."], "customCurve": "linear",
         "durationToA": 0.5}}]})");
    auto& tweener = Get<Tweening::ABAlphaSpriteTweener>(root);
    auto& sprite = Get<FakeGraphic>(root);
    Counter bReached;
    bReached.Watch(tweener.BReached());
    tweener.DoA();
    Frames(2, kEighth);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
    Frames(2, kEighth);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
    tweener.DoB();  // duration 0: shown in the next frame
    Frame(kEighth);
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
    EXPECT_EQ(bReached.count, 1);
}

}  // namespace
}  // namespace lotmerge::tweentest
