/*
 * Checks two promo helpers on small scenes built from JSON: a looping scale animation that pauses
 * with its object, and a switch that shows one of two canvases. The first needs frames to pass
 * between the checks, while the second acts at once on each call.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "ui/PromoWidgets.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

class PromoWidgets : public UiWorld {};

TEST_F(PromoWidgets, ALoopingAnimationStandsStillWhileItsObjectIsDisabled) {
    scene::SceneObject& root = Make(R"({"name": "R", "children": [{"name": "Pulse",
        "components": [{"type": "TweenAnimation", "fields": {"target": "Pulse",
          "scale": [2, 2, 2], "duration": 0.5}},
        {"type": "PauseTweenersOnState", "fields": {"animation": "Pulse"}}]}]})");
    scene::SceneObject* pulse = root.Find("Pulse");
    const auto scale = [pulse] { return pulse->GetTransform().LocalScale().x; };
    Frames(2, kEighth);
    // 0.25 s into a run of 0.5 s, so the scale lies between its ends and a pause can be told from
    // a reset.
    const float moving = scale();
    EXPECT_GT(moving, 1.0f);
    pulse->SetActive(false);
    Frames(3, kEighth);
    EXPECT_FLOAT_EQ(scale(), moving);
    EXPECT_FALSE(Get<UI::Widgets::TweenAnimation>(root, "Pulse").IsPlaying());
    pulse->SetActive(true);
    Frames(1, kEighth);
    // One frame is enough to show that enabling the object resumes the animation without a call to
    // it.
    EXPECT_NE(scale(), moving);
    // A yoyo for ever: after many loops it is still within its range and still running.
    Frames(40, kEighth);
    // 40 eighths are 5 s, or ten runs of 0.5 s. A scale that kept growing instead of turning back
    // would have left the range by now.
    EXPECT_GE(scale(), 1.0f);
    EXPECT_LE(scale(), 2.0f);
    EXPECT_TRUE(Get<UI::Widgets::TweenAnimation>(root, "Pulse").IsPlaying());
}

TEST_F(PromoWidgets, ThePromoSwitchHidesTheHandAtCreationAndFlipsBothCanvases) {
    scene::SceneObject& root = Make(R"({"name": "R", "components": [{"type": "PromoUI",
        "fields": {"mainUI": "Main", "tutorialUI": "Tutorial", "handObject": "Hand"}}],
        "children": [{"name": "Main", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
          {"name": "Tutorial", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
          {"name": "Hand"}]})");
    auto& promo = Get<UI::Widgets::PromoUI>(root);
    auto& main = Get<canvas::Canvas>(root, "Main");
    auto& tutorial = Get<canvas::Canvas>(root, "Tutorial");
    // Nothing has been called yet: creating PromoUI hides the hand.
    EXPECT_FALSE(root.Find("Hand")->ActiveSelf());
    promo.ToggleHand(true);
    EXPECT_TRUE(root.Find("Hand")->ActiveSelf());
    // Starts with just the main canvas on, so that each toggle swaps the two.
    tutorial.SetEnabled(false);
    promo.ToggleMainUI();
    EXPECT_FALSE(main.Enabled());
    EXPECT_TRUE(tutorial.Enabled());
    promo.ToggleMainUI();
    EXPECT_TRUE(main.Enabled());
    EXPECT_FALSE(tutorial.Enabled());
}

}  // namespace
}  // namespace lotmerge::uitest
