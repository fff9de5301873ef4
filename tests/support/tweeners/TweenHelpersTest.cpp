/*
 * Tests the helpers built around tweeners, advancing a simulated world frame by frame through the
 * TweenWorld fixture. Probe components write each call they receive into a Journal, so most checks
 * compare the order of operations, not just their effect. Several cases hinge on lifetime: a
 * disabled behaviour, a destroyed component, or an object destroyed in the middle of an update
 * pass must receive nothing more. Journals and subscriptions therefore have to be attached before
 * the step that triggers the calls.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/scene/EulerAngles.h"
#include "support/tweeners/ABColorTweener.h"
#include "support/tweeners/ABTweenerExt.h"
#include "support/tweeners/OnEnableTriggerTweeners.h"
#include "support/tweeners/Rotator.h"
#include "support/tweeners/Tween.h"
#include "support/tweeners/TweenWhileTweening.h"

namespace lotmerge::tweentest {
namespace {

using Journal = std::vector<std::string>;

TEST_F(TweenWorld, TweenPercentagePublishesRisingSharesThenExactlyOneAndEnds) {
    struct Case {
        float dt;
        std::vector<float> expected;
    };
    // The duration is 1 s, so each value equals the time elapsed. The first value is 0, then one
    // follows per frame, and a value past the end is published uncapped before the closing 1. With
    // steps of 0.3 that gives 0, 0.3, 0.6, 0.9, 1.2, 1; with steps of 0.25 the sum hits 1 itself,
    // so 1 appears twice.
    const Case cases[] = {
        {0.25f, {0, 0.25f, 0.5f, 0.75f, 1, 1}},
        {0.3f, {0, 0.3f, 0.6f, 0.9f, 1.2f, 1}},
        {2.0f, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        auto& holder = scene->CreateObject("Holder").AddComponent<Probe>();
        rx::Subject<float> signal;
        std::vector<float> got;
        // Subscribed before the tween begins, so the opening 0 is caught.
        auto sub = signal.Subscribe([&](const float& p) { got.push_back(p); });
        Utility::Tween::TweenPercentage(holder, 1.0f, signal, clock);
        // Ten frames are more than the longest case needs, so the size check also shows that
        // nothing is published after the end.
        Frames(10, c.dt);
        ASSERT_EQ(got.size(), c.expected.size()) << "dt " << c.dt;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "dt " << c.dt << " value " << i;
        // The last value must be exactly 1, while the ones before it may carry rounding from
        // adding up dt.
        EXPECT_EQ(got.back(), 1.0f);
        scene->DestroyImmediate(holder.Object());
    }
}

TEST_F(TweenWorld, TweenPercentageEndsWhenItsBehaviourIsDisabled) {
    auto& holder = scene->CreateObject("Holder").AddComponent<Probe>();
    rx::Subject<float> signal;
    int values = 0;
    auto sub = signal.Subscribe([&](const float&) { ++values; });
    Utility::Tween::TweenPercentage(holder, 10.0f, signal, clock);
    Frames(2, 0.1f);
    holder.SetEnabled(false);
    Frames(5, 0.1f);
    // The opening value and one for each of the two frames. Disabling adds nothing, not even a
    // closing 1.
    EXPECT_EQ(values, 3);
}

TEST_F(TweenWorld, TweenerListOperationsGoInListOrder) {
    Journal j;
    auto& a = scene->CreateObject("A").AddComponent<Probe>();
    auto& b = scene->CreateObject("B").AddComponent<Probe>();
    a.journal = b.journal = &j;
    a.tag = "a";
    b.tag = "b";
    // b comes before a, the reverse of their creation, so the journal proves that list order
    // counts. The null entry must be skipped.
    const Tweening::ABTweenerExt::List list{b, a, nullptr};
    Tweening::ABTweenerExt::DoB(list);
    Tweening::ABTweenerExt::ForceA(list);
    Tweening::ABTweenerExt::Stop(list);
    EXPECT_EQ(j, (Journal{"b.DoB", "a.DoB", "b.ForceA", "a.ForceA", "b.Stop", "a.Stop"}));
}

// The tweeners are listed as Second, First, against the order of the children, to tell list order
// from hierarchy order. Filled puts the flag in place of %s.
const char* kTrigger = R"({"name": "Root", "components": [{"type": "OnEnableTriggerTweeners",
      "fields": {"tweeners": ["Second", "First"], "trueAFalseB": %s}}],
    "children": [{"name": "First", "components": [{"type": "TweenTest.Probe", "fields": {"tag": "first"}}]},
                 {"name": "Second", "components": [{"type": "TweenTest.Probe", "fields": {"tag": "second"}}]}]})";

TEST_F(TweenWorld, TriggerRunsItsTweenersOnEveryEnable) {
    for (const char* flag : {"false", "true"}) {
        const std::string text = Filled(kTrigger, flag);
        Journal j;
        auto& shelf = scene->CreateObject("Shelf");
        // Instantiating under an inactive parent delays the trigger's first enable until both
        // probes have a journal; otherwise the first pair of calls would go unrecorded.
        shelf.SetActive(false);
        templates.push_back(scene::Template::FromText(text, "Trigger"));
        auto& root = scene->Instantiate(*templates.back(), &shelf);
        Get<Probe>(root, "First").journal = &j;
        Get<Probe>(root, "Second").journal = &j;
        shelf.SetActive(true);
        // Switching off and on gives a second enable, hence two pairs of entries. Disabling itself
        // must add none.
        root.SetActive(false);
        root.SetActive(true);
        const std::string op = std::string(flag) == "true" ? "DoA" : "DoB";
        EXPECT_EQ(j, (Journal{"second." + op, "first." + op, "second." + op, "first." + op}))
            << flag;
        scene->DestroyImmediate(shelf);
    }
}

TEST_F(TweenWorld, TweenWhileTweeningFollowsStartAndCompletionOfAnotherTweener) {
    // Normally the start of the watched tweener sends the others to B and its completion sends
    // them to A; inverted swaps the two.
    for (bool inverted : {false, true}) {
        Journal j;
        std::string text = R"({"name": "Root", "components": [
            {"type": "TweenTest.Probe", "fields": {"tag": "events"}},
            {"type": "TweenWhileTweening", "fields": {"eventsTweener": ".",
             "manipulatedTweeners": ["X", "Y"], "inverted": )" +
                           std::string(inverted ? "true" : "false") + R"(}}],
          "children": [{"name": "X", "components": [{"type": "TweenTest.Probe", "fields": {"tag": "x"}}]},
                       {"name": "Y", "components": [{"type": "TweenTest.Probe", "fields": {"tag": "y"}}]}]})";
        auto& root = Make(text);
        Get<Probe>(root, "X").journal = &j;
        Get<Probe>(root, "Y").journal = &j;
        // The watched probe sits on the root itself and gets no journal, so just the calls on X
        // and Y are recorded.
        auto& events = Get<Probe>(root);
        events.RaiseStarted();
        events.RaiseComplete();
        const Journal expected = inverted ? Journal{"x.DoA", "y.DoA", "x.DoB", "y.DoB"}
                                          : Journal{"x.DoB", "y.DoB", "x.DoA", "y.DoA"};
        EXPECT_EQ(j, expected) << inverted;

        // The subscriptions end with the component.
        scene->DestroyImmediate(*root.GetComponent<Tweening::TweenWhileTweening>());
        // The root and its probe are still alive and just the TweenWhileTweening component is
        // gone, so an entry after this clear would come from a leftover subscription.
        j.clear();
        events.RaiseStarted();
        EXPECT_TRUE(j.empty());
        scene->DestroyImmediate(root);
    }
}

TEST_F(TweenWorld, TweenersDestroyedDuringAPassAreNotCalledAgain) {
    // The high durationSpeed lets this label reach its B colour within a single frame.
    const char* kLabel = R"({"name": "Label", "components": [{"type": "TweenTest.Graphic"},
        {"type": "ABColorTweener", "fields": {"graphicToTween": ".", "durationSpeed": 100,
         "bColor": [0, 0, 0, 1]}}]})";
    auto& first = Make(kLabel);
    Get<Tweening::ABColorTweener>(first).DoB();
    // Registered after the first tweener, so visited later in the same pass.
    auto& second = Make(R"({"name": "Doomed", "components": [{"type": "TweenTest.Graphic"},
        {"type": "ABColorTweener", "fields": {"graphicToTween": ".", "bColor": [0, 0, 0, 1]}},
        {"type": "Rotator", "fields": {"rotation": [0, 0, 90]}}]})");
    // Starts the second tweener as well, so it has a turn due in the pass in which its object is
    // destroyed. The Rotator gives that object a second component waiting in the same pass.
    Get<Tweening::ABColorTweener>(second).DoB();
    auto& firstTweener = Get<Tweening::ABColorTweener>(first);
    // Runs inside the first tweener's own update, so the object disappears while the loop is still
    // visiting entries. The result is kept in a variable to hold the subscription through the
    // frame.
    auto destroy = firstTweener.BReached().Subscribe(
        [&](const rx::Unit&) { scene->DestroyImmediate(second); });
    Frame(kEighth);  // the first arrives and destroys the second before its turn
    EXPECT_EQ(Get<FakeGraphic>(first).color, glm::vec4(0, 0, 0, 1));
    // `second` refers to a destroyed object by now, so the scene is searched by name instead.
    EXPECT_EQ(scene->Find("Doomed"), nullptr);
    Frame(kEighth);
    // Nothing may stay registered: the first tweener has finished and the entries of the destroyed
    // object are gone.
    EXPECT_EQ(InLoop(), 0u);
}

TEST_F(TweenWorld, RotatorTurnsAboutItsOwnAxesWhileEnabled) {
    auto& root = Make(R"({"name": "Fan", "rotation": [90, 0, 0], "components": [{"type": "Rotator",
        "fields": {"rotation": [0, 0, 40], "randomizeDirection": false}}]})");
    auto& rotator = Get<Tweening::Rotator>(root);
    // Four frames of 0.25 s at 40 degrees per second.
    Frames(4, 0.25f);  // 40 degrees about its own z, which the 90 degree pitch has tilted
    // The turn is multiplied on the right, which applies it in the object's own tilted axes. With
    // the factors swapped it would be a turn about the parent's z axis.
    const glm::quat expected =
        scene::FromEulerDegrees({90, 0, 0}) * scene::AngleAxisDegrees(40, {0, 0, 1});
    EXPECT_NEAR(std::abs(glm::dot(root.GetTransform().Rotation(), expected)), 1.0f, 1e-5f);
    // The same time in the opposite direction undoes the 40 degrees and leaves the starting pitch.
    rotator.SetDirection(-1);
    Frames(4, 0.25f);
    EXPECT_NEAR(
        std::abs(glm::dot(root.GetTransform().Rotation(), scene::FromEulerDegrees({90, 0, 0}))),
        1.0f, 1e-5f);
    root.SetActive(false);
    // Read after deactivation, so the exact comparison covers just the frames in which the object
    // is off.
    const glm::quat before = root.GetTransform().Rotation();
    Frames(4, 0.25f);
    EXPECT_EQ(root.GetTransform().Rotation(), before);
}

TEST_F(TweenWorld, RotatorDrawsItsDirectionOnEachEnable) {
    auto& root = Make(
        R"({"name": "Fan", "components": [{"type": "Rotator", "fields": {"rotation": [0, 10, 0]}}]})");
    auto& rotator = Get<Tweening::Rotator>(root);
    std::set<int> seen;
    // The template leaves randomizeDirection out, so the direction is drawn again at each enable.
    // Given an even draw, 32 rounds would miss one of the two values about once in two billion
    // runs.
    for (int i = 0; i < 32; ++i) {
        root.SetActive(false);
        root.SetActive(true);
        seen.insert(rotator.Direction());
    }
    // Comparing the whole set also rules out a direction of 0, which would leave the object
    // standing still.
    EXPECT_EQ(seen, (std::set<int>{-1, 1}));
}

}  // namespace
}  // namespace lotmerge::tweentest
