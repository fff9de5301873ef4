#include <gtest/gtest.h>

#include <limits>

#include "ui/SoftCurrencyPanel.h"
#include "ui/StringCache.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

using SignalsFramework::Hub;
using UI::StringCache;

TEST(StringCacheTest, GivesPlainDecimalTextsMadeOncePerValue) {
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
    const std::string* first = &StringCache::CachedString(std::int32_t{1234567});
    for (int i = 0; i < 1000; ++i)
        StringCache::GetString(5000 + i);
    EXPECT_EQ(&StringCache::CachedString(std::int64_t{1234567}), first)
        << "the same text, kept where it was";
    EXPECT_EQ(StringCache::Count(), 1005u);
    StringCache::PurgeCache();
    EXPECT_EQ(StringCache::Count(), 0u);
}

// A counter that does not follow the balance by itself, so every change is a count-up.
constexpr const char* kPanel = R"({"name": "Coins", "components": [{"type": "SoftCurrencyPanel",
    "fields": {"valueText": "Value", "updateByDefault": false}}],
    "children": [{"name": "Value", "components": [{"type": "UiTest.Label"}]}]})";

class CoinCounter : public UiWorld {
protected:
    CoinCounter() : root(Make(kPanel)) {}
    UI::SoftCurrencyPanel& Panel() { return Get<UI::SoftCurrencyPanel>(root); }
    const std::string& Shown() { return Get<FakeLabel>(root, "Value").text; }
    scene::SceneObject& root;
};

constexpr float kTenth = 0.1f;

TEST_F(CoinCounter, AddedCoinsShowTheOldBalanceThenCountUpAndCompleteOnce) {
    Profile::PlayerProfile::SetSoftCurrency(1000);
    Raises<rx::Unit> complete(Panel().AnimationComplete());
    Panel().AnimateValuesToProfile(100);
    Frames(3, kTenth);  // 0.3 s: still waiting
    EXPECT_EQ(Shown(), "900");
    Frames(5, kTenth);  // 0.8 s: half way through the 0.8 s count-up
    EXPECT_NEAR(Panel().CurrentValue(), 950, 1);
    Frames(3, kTenth);  // 1.1 s
    EXPECT_LT(Panel().CurrentValue(), 1000);
    EXPECT_EQ(complete.count, 0);
    Frames(2, kTenth);  // 1.3 s
    EXPECT_EQ(Shown(), "1000");
    EXPECT_EQ(complete.count, 1);
    EXPECT_FALSE(Panel().IsAnimating());
    Frames(5, kTenth);
    EXPECT_EQ(complete.count, 1);
}

TEST_F(CoinCounter, ValueSetDuringACountUpIsOverwrittenByTheNextFrame) {
    Profile::PlayerProfile::SetSoftCurrency(200);
    Panel().AnimateFromCurrentToProfile(0.0f, 1.0f);
    Frames(5, kTenth);
    Panel().SetValue(7);
    EXPECT_EQ(Shown(), "7");
    Frame(kTenth);
    EXPECT_NEAR(Panel().CurrentValue(), 120, 1);
}

TEST_F(CoinCounter, FirstPurchaseShowsTheBalanceInItsFirstFrame) {
    Panel().SetValue(500);
    Profile::PlayerProfile::SetSoftCurrency(480);
    Raises<rx::Unit> complete(Panel().AnimationComplete());
    Hub::BuildingSpawned.OnNext({});  // no count-up before: duration 0
    Frame(kTenth);
    EXPECT_EQ(Shown(), "480");
    EXPECT_EQ(complete.count, 1);
}

TEST_F(CoinCounter, CountUpEndsExactlyOnALargeBalance) {
    // 123456789 has no single-precision float of its own.
    Profile::PlayerProfile::SetSoftCurrency(123456789);
    Panel().SetValue(0);
    Panel().AnimateFromCurrentToProfile(0.0f, 0.5f);
    Frames(6, kTenth);
    EXPECT_EQ(Panel().CurrentValue(), 123456789);
    EXPECT_EQ(Shown(), "123456789");
}

TEST_F(CoinCounter, RepeatedCountUpMakesNoNewStrings) {
    Profile::PlayerProfile::SetSoftCurrency(300);
    Panel().SetValue(0);
    Panel().AnimateFromCurrentToProfile(0.0f, 1.0f);
    Frames(12, kTenth);
    ASSERT_EQ(Shown(), "300");
    const std::size_t cached = StringCache::Count();
    const int sets = Get<FakeLabel>(root, "Value").sets;
    Panel().SetValue(0);
    Panel().AnimateFromCurrentToProfile(0.0f, 1.0f);
    Frames(12, kTenth);
    EXPECT_EQ(Shown(), "300");
    EXPECT_EQ(StringCache::Count(), cached) << "every value shown was shown before";
    Frames(10, kTenth);
    EXPECT_LE(Get<FakeLabel>(root, "Value").sets - sets, 12) << "no text set while idle";
}

TEST_F(CoinCounter, FollowingPanelShowsEveryBalanceAndBecomesInstanceWhenEnabled) {
    auto& follower = Make(R"({"name": "Lobby", "components": [{"type": "SoftCurrencyPanel",
        "fields": {"valueText": "Value"}}],
        "children": [{"name": "Value", "components": [{"type": "UiTest.Label"}]}]})");
    EXPECT_EQ(UI::SoftCurrencyPanel::Instance(), &Get<UI::SoftCurrencyPanel>(follower));
    Profile::PlayerProfile::SetSoftCurrency(77);
    EXPECT_EQ(Get<FakeLabel>(follower, "Value").text, "77");
    EXPECT_NE(Shown(), "77") << "a panel that does not follow waits for a count-up";
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(UI::SoftCurrencyPanel::Instance(), &Panel());
}

}  // namespace
}  // namespace lotmerge::uitest
