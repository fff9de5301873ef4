#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/Button.h"
#include "platform/canvas/EventSystem.h"
#include "platform/input/Pointer.h"
#include "ui/SplashScreen.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

using UI::Widgets::SplashScreen;

// Exact in binary: the blocker's 0.1 s delay ends in the fourth frame after the splash.
constexpr float kDt = 1.0f / 32.0f;

// The shipped splash over a canvas with one button in the middle of the screen.
class Splash : public UiWorld {
protected:
    Splash() {
        input::Pointer::Reset();
        canvas::EventSystem::Reset();
        SplashScreen::SetShown(true);
        ui = &Make(R"({"name": "UI", "components": [{"type": "RectTransform",
            "fields": {"sizeDelta": [540, 960]}}, {"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "RectTransform",
              "fields": {"sizeDelta": [200, 80]}}, {"type": "Image"}, {"type": "Button"}]}]})");
        splash = &Make(ShippedLayout("splash.json"));
        clicks = Get<canvas::Button>(*ui, "Play").AddListener([this] { ++clicked; });
    }
    ~Splash() override {
        clicks->Dispose();
        input::Pointer::Reset();
        canvas::EventSystem::Reset();
    }
    // A tap on the button in one frame; true when the game could read it.
    bool TapFrame() {
        input::Pointer::BeginFrame({{270.0f, 480.0f}, true, false, true});
        canvas::EventSystem::Process();
        Frame(kDt);
        return input::Pointer::PressedThisFrame() || input::Pointer::ReleasedThisFrame();
    }
    bool Blocking() { return splash->Find("Blocker")->ActiveSelf(); }

    scene::SceneObject* ui = nullptr;
    scene::SceneObject* splash = nullptr;
    rx::DisposablePtr clicks;
    int clicked = 0;
};

TEST_F(Splash, TouchesDuringTheSplashReachNothingAndTheBlockerEndsATenthOfASecondAfterIt) {
    int frame = 0;
    while (!SplashScreen::IsFinished() && frame < 100) {
        EXPECT_FALSE(TapFrame()) << frame;
        ++frame;
    }
    ASSERT_TRUE(SplashScreen::IsFinished());
    EXPECT_EQ(frame, 20);  // 0.6 s of name
    // 0.1 s more: three frames are 0.09375 s, the fourth reaches it.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(TapFrame()) << i;
        EXPECT_TRUE(Blocking()) << i;
    }
    EXPECT_FALSE(TapFrame());
    EXPECT_FALSE(Blocking());
    EXPECT_EQ(clicked, 0);
    Frames(8, kDt);  // the name fades
    EXPECT_FALSE(splash->Find("Root")->ActiveSelf());
    TapFrame();
    EXPECT_EQ(clicked, 1);
}

TEST_F(Splash, WithoutASplashNothingIsBlocked) {
    SplashScreen::SetShown(false);
    scene = std::make_unique<scene::Scene>();
    Make(R"({"name": "UI", "components": [{"type": "RectTransform",
        "fields": {"sizeDelta": [540, 960]}}, {"type": "Canvas"}]})");
    splash = &Make(ShippedLayout("splash.json"));
    EXPECT_TRUE(SplashScreen::IsFinished());
    EXPECT_FALSE(splash->Find("Root")->ActiveSelf());
    EXPECT_FALSE(Blocking());
    EXPECT_TRUE(TapFrame());
    SplashScreen::SetShown(true);
}

}  // namespace
}  // namespace lotmerge::uitest
