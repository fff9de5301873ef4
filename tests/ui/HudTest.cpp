/*
 * Checks the parts of the HUD that turn game state into text, fill amounts and canvas positions.
 * Most tests change the profile or raise a hub signal, step a fixed number of frames and read what
 * the widget shows. The expected values follow from elapsed time, so frame counts and durations
 * belong together. The string cache and the current panel instance are static, so tests that
 * depend on them set their own starting point.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/canvas/Image.h"
#include "platform/input/Screen.h"
#include "platform/render/Render.h"
#include "ui/GameCanvas.h"
#include "ui/ProgressBars.h"
#include "ui/SoftCurrencyPanel.h"
#include "ui/StringCache.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

using SignalsFramework::Hub;
using UI::StringCache;

TEST(StringCacheTest, GivesPlainDecimalTextsMadeOncePerValue) {
    // The cache is shared by the whole process, so entries left by earlier tests would spoil the
    // count below.
    StringCache::PurgeCache();
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {1234567, "1234567"},
        {-42, "-42"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(StringCache::GetString(value), text);
    // The address is kept while 1000 more texts go in, which would expose storage that moves its
    // strings as it grows. The later lookup uses the 64-bit type, so both widths must share one
    // entry.
    const std::string* first = &StringCache::CachedString(std::int32_t{1234567});
    for (int i = 0; i < 1000; ++i)
        StringCache::GetString(5000 + i);
    EXPECT_EQ(&StringCache::CachedString(std::int64_t{1234567}), first)
        << "the same text, kept where it was";
    // Five values from the table plus 5000 to 5999, with no overlap: 1005 entries.
    EXPECT_EQ(StringCache::Count(), 1005u);
    StringCache::PurgeCache();
    EXPECT_EQ(StringCache::Count(), 0u);
}

// A counter that does not follow the balance by itself, so every change is a count-up.
constexpr const char* kPanel = R"({"name": "Coins", "components": [{"type": "SoftCurrencyPanel",
    "fields": {"valueText": "Value", "updateByDefault": false}}],
    "children": [{"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";

// Holds one panel that changes by count-up or SetValue. The day, progress bar and canvas tests
// further down use this fixture just for its world and build their own objects.
class CoinCounter : public UiWorld {
protected:
    CoinCounter() : root(Make(kPanel)) {}
    UI::SoftCurrencyPanel& Panel() { return Get<UI::SoftCurrencyPanel>(root); }
    const std::string& Shown() { return TextAt(root, "Value"); }
    scene::SceneObject& root;
};

// 0.1 has no exact binary form, so values read in the middle of a count-up are compared with a
// tolerance of 1.
constexpr float kTenth = 0.1f;

TEST_F(CoinCounter, AddedCoinsShowTheOldBalanceThenCountUpAndCompleteOnce) {
    Profile::PlayerProfile::SetSoftCurrency(1000);
    Raises<rx::Unit> complete(Panel().AnimationComplete());
    // The profile already includes the 100 added coins, so the count-up starts at 1000 - 100 = 900
    // and ends at the balance.
    Panel().AnimateValuesToProfile(100);
    Frames(3, kTenth);  // 0.3 s: still waiting
    EXPECT_EQ(Shown(), "900");
    Frames(5, kTenth);  // 0.8 s: half way through the 0.8 s count-up
    // The wait takes 0.4 s, so at 0.8 s half of the count-up is done: 900 + 100 * 0.5 = 950.
    EXPECT_NEAR(Panel().CurrentValue(), 950, 1);
    Frames(3, kTenth);  // 1.1 s
    EXPECT_LT(Panel().CurrentValue(), 1000);
    EXPECT_EQ(complete.count, 0);
    // Wait and count-up end together at 1.2 s, between the previous check and this one.
    Frames(2, kTenth);  // 1.3 s
    EXPECT_EQ(Shown(), "1000");
    EXPECT_EQ(complete.count, 1);
    EXPECT_FALSE(Panel().IsAnimating());
    // More frames after the end must not raise the completion signal again.
    Frames(5, kTenth);
    EXPECT_EQ(complete.count, 1);
}

// The count-up works out its value from the start value and the elapsed time, not from what is
// shown, so a value set in between lasts until the next frame.
TEST_F(CoinCounter, ValueSetDuringACountUpIsOverwrittenByTheNextFrame) {
    Profile::PlayerProfile::SetSoftCurrency(200);
    Panel().AnimateFromCurrentToProfile(0.0f, 1.0f);
    Frames(5, kTenth);
    Panel().SetValue(7);
    EXPECT_EQ(Shown(), "7");
    Frame(kTenth);
    // Six tenths of the way from 0 to 200 is 120; the 7 leaves no trace.
    EXPECT_NEAR(Panel().CurrentValue(), 120, 1);
}

TEST_F(CoinCounter, FirstPurchaseShowsTheBalanceInItsFirstFrame) {
    // The counter stands above the balance, as it does after spending 20, so this run goes
    // downwards.
    Panel().SetValue(500);
    Profile::PlayerProfile::SetSoftCurrency(480);
    Raises<rx::Unit> complete(Panel().AnimationComplete());
    Hub::BuildingSpawned.OnNext({});  // no count-up before: duration 0
    Frame(kTenth);
    EXPECT_EQ(Shown(), "480");
    // A count-up without duration still reports its completion, once.
    EXPECT_EQ(complete.count, 1);
}

TEST_F(CoinCounter, CountUpEndsExactlyOnALargeBalance) {
    // 123456789 has no single-precision float of its own.
    Profile::PlayerProfile::SetSoftCurrency(123456789);
    Panel().SetValue(0);
    Panel().AnimateFromCurrentToProfile(0.0f, 0.5f);
    Frames(6, kTenth);
    // The nearest float is 123456792, so an end value that had passed through single precision
    // would be 3 too high.
    EXPECT_EQ(Panel().CurrentValue(), 123456789);
    EXPECT_EQ(Shown(), "123456789");
}

// Both runs have the same start, end, duration and frame steps, so they pass through the same
// values and the second finds each text in the cache.
TEST_F(CoinCounter, RepeatedCountUpMakesNoNewStrings) {
    Profile::PlayerProfile::SetSoftCurrency(300);
    Panel().SetValue(0);
    Panel().AnimateFromCurrentToProfile(0.0f, 1.0f);
    // 1.2 s, enough for the count-up of 1 s to finish.
    Frames(12, kTenth);
    ASSERT_EQ(Shown(), "300");
    const std::size_t cached = StringCache::Count();
    Panel().SetValue(0);
    Panel().AnimateFromCurrentToProfile(0.0f, 1.0f);
    Frames(12, kTenth);
    EXPECT_EQ(Shown(), "300");
    EXPECT_EQ(StringCache::Count(), cached) << "every value shown was shown before";
}

// This panel leaves out updateByDefault, and so follows the balance without a count-up.
TEST_F(CoinCounter, FollowingPanelShowsEveryBalanceAndBecomesInstanceWhenEnabled) {
    auto& follower = Make(R"({"name": "Lobby", "components": [{"type": "SoftCurrencyPanel",
        "fields": {"valueText": "Value"}}],
        "children": [{"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    // The fixture's panel was made earlier; the panel enabled last takes over as the instance.
    EXPECT_EQ(UI::SoftCurrencyPanel::Instance(), &Get<UI::SoftCurrencyPanel>(follower));
    Profile::PlayerProfile::SetSoftCurrency(77);
    EXPECT_EQ(TextAt(follower, "Value"), "77");
    EXPECT_NE(Shown(), "77") << "a panel that does not follow waits for a count-up";
    // Switching the older panel off and on enables it again, which makes it the latest one.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(UI::SoftCurrencyPanel::Instance(), &Panel());
}

}  // namespace
}  // namespace lotmerge::uitest

namespace lotmerge::uitest {
namespace {

// The profile counts days from 0 and the label from 1. The label is filled at creation and then
// refreshed by LoadNextDay or LoadLevel, not by the profile change itself.
TEST_F(CoinCounter, DayPanelShowsTheDayNumberOfTheProfile) {
    Profile::PlayerProfile::SetProgressDay(0);
    auto& day = Make(R"({"name": "Day", "components": [{"type": "RectTransform"},
        {"type": "Text"}, {"type": "DayPanel", "fields": {"dayValueText": "."}}]})");
    EXPECT_EQ(TextAt(day, "."), "1") << "a fresh profile plays day 1";
    Profile::PlayerProfile::SetProgressDay(2);
    EXPECT_EQ(TextAt(day, "."), "1");
    Hub::LoadNextDay.OnNext({});
    EXPECT_EQ(TextAt(day, "."), "3");
    Profile::PlayerProfile::SetProgressDay(4);
    Hub::LoadLevel.OnNext({});
    EXPECT_EQ(TextAt(day, "."), "5");
}

// All components sit on one object, so each "." path leads back to that object.
constexpr const char* kBar = R"({"name": "Bar", "components": [{"type": "RectTransform"},
    {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0}},
    {"type": "ProgressBarUI", "fields": {"progressBar": "."}},
    {"type": "LevelProgressBarSingle", "fields": {"progressBar": "."}}]})";

TEST_F(CoinCounter, ProgressBarFillsAtItsSpeedThenLeavesTheLoop) {
    auto& bar = Make(kBar);
    auto& ui = Get<UI::ProgressBarUI>(bar);
    auto& image = Get<canvas::Image>(bar);
    // With false the bar moves to the target over time; with true, as further down, it jumps there
    // at once.
    Hub::LevelProgressChanged.Fire(0.5f, false);
    Frames(2, kEighth);
    // The bar fills at 1 per second, so two eighths give 0.25. Eighths are exact in binary and add
    // no rounding error.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    EXPECT_TRUE(ui.IsMoving());
    Frames(2, kEighth);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    EXPECT_FALSE(ui.IsMoving());
    Frames(2, kEighth);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f) << "never past the target";
    Hub::LevelProgressChanged.Fire(0.125f, true);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.125f);
    // Leaves a fill towards 1 under way, so that the new level has a movement to cancel as well as
    // a bar to empty.
    Hub::LevelProgressChanged.Fire(1.0f, false);
    Frame(kEighth);
    Hub::GenerateLevel.OnNext(nullptr);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f) << "a new level starts empty at once";
    EXPECT_FALSE(ui.IsMoving());
}

TEST_F(CoinCounter, SegmentRowGrowsAndShrinksFromTheEndAndFillsItsFirstSegments) {
    Put("ui/segment", R"({"name": "Segment", "components": [{"type": "RectTransform"},
        {"type": "Image", "fields": {"type": "Filled"}},
        {"type": "ProgressBarUI", "fields": {"progressBar": "."}},
        {"type": "ProgressBarSegment", "fields": {"progressBar": "."}}]})");
    auto& row = Make(R"({"name": "Row", "components": [{"type": "RectTransform"},
        {"type": "ProgressBarMultiSegmentUI", "fields": {"content": ".",
         "segmentTemplate": "ui/segment"}}]})");
    auto& bars = Get<UI::ProgressBarMultiSegmentUI>(row);
    // Reads the segments afresh on each call, because SetSegmentCount changes how many there are.
    auto fills = [&] {
        std::vector<float> out;
        for (std::size_t i = 0; i < bars.SegmentCount(); ++i)
            out.push_back(bars.Segment(i)->Bar()->Fill());
        return out;
    };
    bars.SetSegmentCount(5);
    bars.FillFirst(5, true, true);
    UI::ProgressBarSegment* third = bars.Segment(2);
    // Shrinking removes the last two segments and empties the three that stay, which FillFirst had
    // just filled.
    bars.SetSegmentCount(3);
    EXPECT_EQ(fills(), (std::vector<float>{0, 0, 0})) << "kept segments are emptied";
    EXPECT_EQ(bars.Segment(2), third) << "surplus goes from the end";
    EXPECT_EQ(row.ChildCount(), 5u);
    // The bools add up as integers: one active child among these three means the other two are
    // switched off, though still attached to the row.
    EXPECT_EQ(row.Child(2).ActiveSelf() + row.Child(3).ActiveSelf() + row.Child(4).ActiveSelf(), 1)
        << "two back in the pool";
    bars.SetSegmentCount(5);
    EXPECT_EQ(fills(), (std::vector<float>{0, 0, 0, 0, 0}));
    EXPECT_EQ(bars.Segment(2), third);
    bars.SetSegmentCount(4);
    // Asking for 10 of 4 segments fills all four; the surplus is ignored.
    bars.FillFirst(10, true, true);
    EXPECT_EQ(fills(), (std::vector<float>{1, 1, 1, 1}));
    // The last argument is false, so the change takes time: after 0.5 s the three segments being
    // emptied are at 0.5, while the first stays full.
    bars.FillFirst(1, true, false);
    Frames(4, kEighth);  // emptying at one bar per second
    EXPECT_EQ(fills(), (std::vector<float>{1, 0.5f, 0.5f, 0.5f}));
}

// Works backwards: a screen point is turned into a world point along the camera ray, and mapping
// that point must give the matching canvas position. The origin is the centre of the 540 x 960
// canvas, so its corners are at 270 and 480. Three quarters of the width gives (0.75 - 0.5) * 540
// = 135.
TEST_F(CoinCounter, WorldPositionsMapToCanvasPositionsFromTheCentre) {
    auto& view = Make(R"({"name": "Canvas", "children": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "UI", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [540, 960]}},
         {"type": "GameCanvas", "fields": {"camera": "Camera", "canvasRT": "UI"}}]}]})");
    const auto& camera = Get<render::Camera>(view, "Camera");
    const glm::ivec2 screen = input::Screen::Size();
    const struct {
        glm::vec2 screenPoint;
        glm::vec2 expected;
    } cases[] = {
        {glm::vec2(screen) * 0.5f, {0, 0}},
        {glm::vec2(screen), {270, 480}},
        {{0, 0}, {-270, -480}},
        {{screen.x * 0.75f, screen.y * 0.5f}, {135, 0}},
    };
    for (const auto& c : cases) {
        const input::Ray ray = camera.ScreenPointToRay(c.screenPoint, screen);
        // Any distance along the ray projects to the same screen point, so the 25 does not affect
        // the result.
        const glm::vec3 point = ray.origin + ray.direction * 25.0f;
        const glm::vec2 got = UI::GameCanvas::WorldToAnchoredPosition(point);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f);
        EXPECT_NEAR(got.y, c.expected.y, 0.01f);
    }
    EXPECT_EQ(UI::GameCanvas::ViewportToAnchoredPosition({1, 1}), glm::vec2(270, 480));
}

}  // namespace
}  // namespace lotmerge::uitest
