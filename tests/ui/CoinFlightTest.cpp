/*
 * Steps reward popups and coin bursts through frames by hand and checks when money is credited and
 * when pooled objects go back. A popup carries a value that reaches the balance on arrival, or
 * early when the pools are emptied or the game quits. A burst carries no value: it launches pooled
 * coins in batches and reports completion and arrivals through separate signals. Both fixtures
 * build their scene from JSON and share the global profile, pools and hub with the code under
 * test, so signal counters are set up before the action they count.
 */
#include <gtest/gtest.h>

#include "economy/RewardUISystem.h"
#include "platform/rx/ApplicationStreams.h"
#include "support/pooling/PoolingExt.h"
#include "ui/FlightCoin.h"
#include "ui/FlightCoinFX.h"
#include "ui/GameCanvas.h"
#include "ui/RewardFlightUI.h"
#include "ui/SoftCurrencyPanel.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

using SignalsFramework::Hub;

// A canvas 540 x 960 with a coin counter whose fly-to target sits at (200, 400).
constexpr const char* kCanvas = R"({"name": "Canvas", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [540, 960]}},
    {"type": "GameCanvas", "fields": {"canvasRT": "."}}],
  "children": [{"name": "Coins", "components": [{"type": "SoftCurrencyPanel", "fields": {
      "valueText": "Coins/Value", "flyTowardsTarget": "Coins/Target", "updateByDefault": false}}],
    "children": [{"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                 {"name": "Target", "position": [200, 400, 0]}]}]})";

// Flies in half a second from wherever it is.
constexpr const char* kPopup = R"({"name": "Popup", "components": [
    {"type": "RectTransform"},
    {"type": "ABMover", "fields": {"objToMove": ".", "pointA": ".", "tweenType": "Lerp",
     "duration": 0.5}},
    {"type": "RewardFlightUI", "fields": {"rewardText": "Amount", "abMover": ".",
     "allTweeners": ["."], "transform": "."}}],
  "children": [{"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";

class CoinFlight : public UiWorld {
protected:
    // The canvas is a reference, so it has to be bound here, and it must exist before Launch,
    // which looks it up through the static GameCanvas.
    CoinFlight() : canvas(Make(kCanvas)), popupTemplate(Put("ui/popup", kPopup)) {}

    UI::SoftCurrencyPanel& Panel() { return Get<UI::SoftCurrencyPanel>(canvas, "Coins"); }
    // A popup sent off the way the reward system sends one.
    UI::RewardFlightUI& Launch(std::int32_t value) {
        // The start position is set before MoveTo because the flight begins wherever the popup
        // stands, here at (-100, 50).
        auto* popup = Pooling::PoolingExt::Pool<UI::RewardFlightUI>(popupTemplate);
        EXPECT_NE(popup, nullptr);
        popup->AttachTo(UI::GameCanvas::CanvasRT()->GetTransform());
        popup->SetPosition({-100, 50, 0});
        popup->SetData({false, value});
        popup->MoveTo(*Panel().FlyTowardsTarget());
        return *popup;
    }

    scene::SceneObject& canvas;
    std::shared_ptr<const scene::Template> popupTemplate;
};

TEST_F(CoinFlight, PopupCreditsItsValueOnceWhenItArrivesAndTheCounterCountsUp) {
    // Balance and counter are set separately because this panel does not follow the balance by
    // itself.
    Profile::PlayerProfile::SetSoftCurrency(40);
    Panel().SetValue(40);
    UI::RewardFlightUI& popup = Launch(15);
    EXPECT_EQ(TextAt(popup.Object(), "Amount"), "15");
    // Three eighths make 0.375 s of a 0.5 s flight, so the popup is still under way.
    Frames(3, kEighth);
    EXPECT_EQ(Balance(), 40) << "nothing is credited in flight";
    EXPECT_TRUE(popup.Object().ActiveSelf());
    Frames(2, kEighth);  // 0.5 s: arrived
    EXPECT_EQ(Balance(), 55);
    // The reference stays usable after this: a popup that has gone back is switched off, not
    // destroyed, and keeps its last position.
    EXPECT_FALSE(popup.Object().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(popup.GetTransform().Position(), glm::vec3(200, 400, 0));

    // A second arrival signal credits nothing.
    Get<Tweening::ABMover>(popup.Object()).BReached().OnNext({});
    EXPECT_EQ(Balance(), 55);
    // The ledger adds up credits, so a second payment would show here as 30.
    EXPECT_EQ(Profile::CoinLedger::Credited(), 15);

    // Four frames last 0.5 s, which outruns the count-up from 40 to 55.
    Frames(4, kEighth);  // the popup's count-up: no delay, 0.3 s
    EXPECT_EQ(Panel().CurrentValue(), 55);
    EXPECT_EQ(TextAt(canvas, "Coins/Value"), "55");
}

// A popup taken out of flight pays its value at that moment, so the player loses nothing, and then
// has to be unable to pay again.
TEST_F(CoinFlight, PopupTakenBackOrQuitBeforeItArrivesIsCreditedOnce) {
    // The lambdas below capture nothing, which lets them convert to this plain function pointer.
    struct Case {
        const char* name;
        void (*takeBack)();
    };
    const Case cases[] = {
        {"the pools are emptied for a new level",
         [] { Pooling::PoolingExt::ForceDecommissionAll(); }},
        {"the game quits", [] { rx::OnApplicationQuitting().OnNext({}); }},
    };
    // The balance is not reset between the cases, so it has to read 7 after the first and 14 after
    // the second.
    std::int64_t expected = 0;
    for (const Case& c : cases) {
        UI::RewardFlightUI& popup = Launch(7);
        // One frame of a four-frame flight: the popup has left but cannot have arrived.
        Frame(kEighth);
        c.takeBack();
        expected += 7;
        EXPECT_EQ(Balance(), expected) << c.name;
        EXPECT_FALSE(popup.ShouldModifySC()) << c.name;
        // Eight frames are 1 s, twice the flight time, so a flight that was still running would
        // arrive and pay within them.
        Frames(8, kEighth);
        EXPECT_EQ(Balance(), expected) << c.name << ": not credited again";
    }
}

TEST_F(CoinFlight, RewardHitWithoutAPopupTemplateIsCreditedAtOnce) {
    // The system has to exist before the hits are raised; the reference itself is not needed.
    auto& system = world.GetOrCreateSystem<Rewards::RewardUISystem>();
    (void)system;
    Profile::PlayerProfile::SetSoftCurrency(10);
    // Counting starts after the opening balance is set, so the count holds just the three credits.
    Raises<std::int64_t> changed(Hub::SoftCurrencyChanged);
    for (int i = 0; i < 3; ++i)
        Hub::RewardHitAt.OnNext({ecs::Entity{}, {true, 5}, glm::vec3(0.0f)});
    // 10 + 3 * 5 = 25. Equal hits are not merged, and the ledger below leaves out the opening 10.
    EXPECT_EQ(Balance(), 25) << "three payments, three credits";
    EXPECT_EQ(changed.count, 3);
    EXPECT_EQ(Profile::CoinLedger::Credited(), 15);
}

constexpr const char* kCoin = R"({"name": "Coin", "components": [{"type": "FlightCoin"}]})";

class CoinBurst : public UiWorld {
protected:
    // The coin template is registered first, so it is there when FlightCoinFX needs it by name.
    CoinBurst() {
        Put("ui/coin", kCoin);
        root = &Make(R"({"name": "Screen", "children": [
            {"name": "Start", "position": [0, -300, 0]},
            {"name": "Counter", "position": [100, 400, 0]},
            {"name": "Burst", "components": [{"type": "FlightCoinFX", "fields": {
              "coinTemplate": "ui/coin", "coinStart": "Start", "coinDestination": "Counter",
              "attachToTrm": "."}}]}]})");
    }
    UI::FlightCoinFX& Burst() { return Get<UI::FlightCoinFX>(*root, "Burst"); }
    // Sums over all templates, which gives the number of coins because these tests pool nothing
    // else.
    std::size_t CoinsInUse() {
        std::size_t n = 0;
        for (const auto& [name, count] :
             Pooling::PoolingExt::GenericPoolerInstance()->InUseByTemplate())
            n += count;
        return n;
    }
    scene::SceneObject* root = nullptr;
};

TEST_F(CoinBurst, DefaultBurstLaunchesTwentyCoinsInFourBatchesAndEachArrivesOnce) {
    Raises<rx::Unit> complete(Burst().Complete());
    Raises<rx::Unit> arrived(Hub::CoinFlightComplete);
    const std::int64_t balance = Balance();
    Burst().DoAnimation();
    int batches = 0, last = 0;
    // Stops in the frame that reports completion; the limit of 60 frames, 1 s, keeps a burst that
    // never completes from hanging the test.
    for (int frame = 0; frame < 60 && complete.count == 0; ++frame) {
        Frame(1.0f / 60.0f);
        // A change in the count within a frame is one batch. With at most 5 coins a step, 20 coins
        // in four batches means exactly 5 in each.
        if (Burst().SpawnedCoins() != last) ++batches;
        EXPECT_LE(Burst().SpawnedCoins() - last, 5);
        last = Burst().SpawnedCoins();
    }
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(batches, 4);
    EXPECT_EQ(Burst().SpawnedCoins(), 20);
    // Complete marks the last launch, not the last landing, so no coin has been returned yet.
    EXPECT_EQ(CoinsInUse(), 20u) << "completes while its coins still fly";
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(arrived.count, 20);
    EXPECT_EQ(CoinsInUse(), 0u);
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(Balance(), balance) << "a burst credits nothing";
}

TEST_F(CoinBurst, RestartForgetsTheFirstRunsCoinsAndCleanupReturnsTheLaunchedOnes) {
    Raises<rx::Unit> arrived(Hub::CoinFlightComplete);
    Burst().DoAnimation();
    Frame(1.0f / 60.0f);
    ASSERT_EQ(Burst().SpawnedCoins(), 5);
    // Restarting resets the counters but leaves the first five coins in the air, no longer tracked
    // by the burst.
    Burst().DoAnimation();
    EXPECT_EQ(Burst().SpawnedCoins(), 0);
    EXPECT_EQ(Burst().CoinCount(), 0u);
    Frames(8, 1.0f / 60.0f);  // the next batch, after the pause
    // Read rather than assumed, since the sums below depend on how many coins Cleanup takes back.
    const int launched = Burst().SpawnedCoins();
    ASSERT_GT(launched, 0);
    Hub::Cleanup.OnNext({});
    EXPECT_EQ(CoinsInUse(), 5u) << "the first run's coins keep flying";
    EXPECT_TRUE(Burst().IsRunning());
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(Burst().SpawnedCoins(), 20) << "the burst launches the rest";
    // Coins returned by Cleanup raise no arrival. With 5 launched before it, 5 + 20 - 5 = 20
    // arrive.
    EXPECT_EQ(arrived.count, 5 + 20 - launched);
    EXPECT_EQ(CoinsInUse(), 0u);
}

TEST_F(CoinBurst, CoinFollowsAMovingDestinationToItsEnd) {
    auto& counter = *root->Find("Counter");
    auto* coin = Pooling::PoolingExt::Pool<UI::FlightCoin>(
        Templates::TemplateLibrary::Global().Get("ui/coin"));
    ASSERT_NE(coin, nullptr);
    coin->DoAnimation({0, 0, 0}, counter.GetTransform(), 0.5f);
    Frame(1.0f / 16.0f);
    EXPECT_EQ(coin->GetTransform().Position(), glm::vec3(0, 0, 0)) << "still fading in";
    Frames(3, 1.0f / 16.0f);
    // Moved 0.25 s after the start, with the coin on its way. Ending on the new point shows that
    // the destination is read during the flight, not fixed at launch.
    counter.GetTransform().SetPosition({-50, 250, 0});
    Frames(5, kEighth);
    EXPECT_FALSE(coin->IsFlying());
    EXPECT_EQ(coin->GetTransform().Position(), glm::vec3(-50, 250, 0));
}

}  // namespace
}  // namespace lotmerge::uitest
