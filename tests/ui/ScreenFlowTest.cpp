/*
 * Drives the lobby, game, day-complete, win and fail screens as one UI tree, built from JSON
 * strings and run frame by frame. The fixture builds the tree and starts it; the tests then raise
 * Hub channels, click buttons and let time pass in steps of an eighth of a second. They check
 * which screen roots are active, what the texts and the profile hold and, through a journal of
 * subscriptions, in which order channels were raised. Profile and Hub are static state shared by
 * the tests, so the fixture resets profile values and the journal unsubscribes itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <string>
#include <vector>

#include "content/records/LevelData.h"
#include "frame/ArchetypeLookup.h"
#include "frame/Components.h"
#include "frame/EntityBehaviour.h"
#include "frame/HubSignalExt.h"
#include "frame/SimulationGroups.h"
#include "ui/DayCompleteScreen.h"
#include "ui/FailScreen.h"
#include "ui/GameScreen.h"
#include "ui/LobbyScreen.h"
#include "ui/UiWorld.h"
#include "ui/WinScreen.h"

namespace lotmerge::uitest {
namespace {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

// A button with a rect and an image to hit.
std::string ButtonJson(const char* name) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
}
std::string TextJson(const char* name) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
}
std::string PanelJson(const char* screen) {
    // The value path starts below the UI root: for "Win" it is Win/Root/Coins/Value, so the panel
    // has to be placed directly under that screen's Root.
    return std::string(R"({"name": "Coins", "components": [{"type": "RectTransform"},
        {"type": "SoftCurrencyPanel", "fields": {"valueText": ")") +
           screen + R"(/Root/Coins/Value"}}], "children": [)" + TextJson("Value") + "]}";
}
// A screen object with a fader that shows and hides its root in a quarter of a second.
std::string FadedScreen(const char* name, const char* type, const std::string& fields,
                        const std::string& children) {
    const std::string n = name;
    // `fields` and `children` are pasted behind existing entries, so each must be empty or begin
    // with its own comma; otherwise the JSON does not parse.
    return R"({"name": ")" + n + R"(", "components": [{"type": "ABCanvasFader", "fields": {
        "cgObject": ")" +
           n + R"(/Root", "cg": ")" + n + R"(/Root", "enableObjectOnB": true,
        "disableObjectOnA": true, "durationSpeedToA": 4, "durationSpeedToB": 4}},
        {"type": ")" +
           type + R"(", "fields": {"root": ")" + n + R"(/Root", "fadeTweener": ")" + n +
           R"(", "softCurrencyPanel": ")" + n + R"(/Root/Coins")" + fields + R"(}}],
        "children": [{"name": "Root", "components": [{"type": "RectTransform"},
          {"type": "CanvasGroup"}],
          "children": [)" +
           PanelJson(name) + children + "]}]}";
}

std::string ScreensJson() {
    // The lobby is written out by hand because it has no fader: its root goes off at once on Play.
    // Blocker is a sibling of Root, not a child, so it can stay active while the root is hidden.
    const std::string lobby = R"({"name": "Lobby", "components": [{"type": "EntityBehaviour"},
        {"type": "LobbyScreen", "fields": {"root": "Lobby/Root", "playBtn": "Lobby/Root/Play",
         "softCurrencyPanel": "Lobby/Root/Coins", "overlayClickBlocker": "Lobby/Blocker",
         "hideWhenTutorialActive": ["Lobby/Root/Shop"], "entityBehaviour": "Lobby"}}],
        "children": [{"name": "Root", "components": [{"type": "RectTransform"}], "children": [)" +
                              PanelJson("Lobby") + "," + ButtonJson("Play") +
                              R"(, {"name": "Shop"}]}, {"name": "Blocker"}]})";
    const std::string game =
        FadedScreen("Game", "GameScreen", "", "," + TextJson("Day")).insert(1, "");
    const std::string day = FadedScreen(
        "DayComplete", "DayCompleteScreen",
        R"(, "dayCompleteText": "DayComplete/Root/Title", "rewardValueText": "DayComplete/Root/Reward",
           "continueBtn": "DayComplete/Root/Continue")",
        "," + TextJson("Title") + "," + TextJson("Reward") + "," + ButtonJson("Continue"));
    const std::string win = FadedScreen(
        "Win", "WinScreen",
        R"(, "levelCompleteText": "Win/Root/Title", "rewardValueText": "Win/Root/Reward",
           "continueBtn": "Win/Root/Continue", "backToLobbyBtn": "Win/Root/Lobby")",
        "," + TextJson("Title") + "," + TextJson("Reward") + "," + ButtonJson("Continue") + "," +
            ButtonJson("Lobby"));
    const std::string fail = FadedScreen(
        "Fail", "FailScreen",
        R"(, "levelFailedText": "Fail/Root/Title", "restartBtn": "Fail/Root/Restart",
           "backToLobbyBtn": "Fail/Root/Lobby")",
        "," + TextJson("Title") + "," + ButtonJson("Restart") + "," + ButtonJson("Lobby"));
    // RateUsScreen belongs in the tree although no test looks at it: it answers ShowRateUs, and
    // the expected channel orders depend on that answer.
    return R"({"name": "UI", "children": [)" + lobby + "," + game + "," + day + "," + win + "," +
           fail + R"(, {"name": "RateUs", "components": [{"type": "RateUsScreen"}]}]})";
}

// The order in which channels were raised, by name.
class Journal {
public:
    // Recording starts at construction, so a test creates its journal after the set-up raises it
    // does not want to see.
    Journal() {
        Watch("GameStarted", Hub::GameStarted);
        Watch("LoadNextDay", Hub::LoadNextDay);
        Watch("LoadLevel", Hub::LoadLevel);
        Watch("RequestLobbyTransition", Hub::RequestLobbyTransition);
        // This channel carries a request instead of rx::Unit, so it cannot go through Watch.
        _subs.Add(Hub::ShowRateUs.Subscribe(
            [this](const SignalsFramework::RateUsRequest&) { names.push_back("ShowRateUs"); }));
    }
    // The callbacks hold `this` and the Hub channels outlive the journal; without the disposal a
    // later raise would write into a destroyed vector.
    ~Journal() { _subs.Dispose(); }
    std::vector<std::string> names;

private:
    void Watch(const char* name, rx::Subject<rx::Unit>& channel) {
        // Only the pointer to the name is captured, so callers must pass a string that outlives
        // the subscription, as the literals above do.
        _subs.Add(channel.Subscribe([this, name](const rx::Unit&) { names.push_back(name); }));
    }
    rx::CompositeDisposable _subs;
};

class ScreenFlow : public UiWorld {
protected:
    ScreenFlow() {
        EntitiesExt::ArchetypeLookup::Initialize();
        // Day and tutorial are set before the tree is made, so the screens start from day 0 with
        // no tutorial step learnt, whatever an earlier test left.
        PlayerProfile::SetProgressDay(0);
        PlayerProfile::SetTutorialData({});
        level = std::make_unique<Levels::LevelData>("level");
        ui = &Make(ScreensJson());
        Frame(kEighth);  // starts
    }
    // The level spawner's report of a built level.
    void LevelBuilt(const Levels::LevelData* data) {
        // The level travels as a raw pointer and stays owned by the test, which has to keep it
        // alive while a screen may still refer to it.
        Hub::LevelGenerationCompleted.OnNext({0, data});
    }
    canvas::Button& ButtonAt(std::string_view path) { return Get<canvas::Button>(*ui, path); }
    template <typename T>
    T& Screen(std::string_view path) {
        return Get<T>(*ui, path);
    }
    bool Shown(std::string_view screen) {
        // ActiveInHierarchy also takes inactive parents into account. A root that is not found
        // reads as hidden.
        scene::SceneObject* root = ui->Find(std::string(screen) + "/Root");
        return root && root->ActiveInHierarchy();
    }

    std::unique_ptr<Levels::LevelData> level;
    scene::SceneObject* ui = nullptr;
};

TEST_F(ScreenFlow, PlayShowsTheHudAndAFinishedDayShowsItsTitleAndReward) {
    LevelBuilt(level.get());
    EXPECT_TRUE(Shown("Lobby"));
    Journal journal;
    EXPECT_TRUE(ButtonAt("Lobby/Root/Play").Click());
    EXPECT_EQ(journal.names, std::vector<std::string>{"GameStarted"});
    EXPECT_FALSE(Shown("Lobby"));
    EXPECT_TRUE(ui->Find("Lobby/Blocker")->ActiveSelf()) << "the lobby blocks touches";
    // Three frames are 0.375 s, enough for a quarter-second fade to finish.
    Frames(3, kEighth);
    EXPECT_TRUE(Shown("Game"));

    // The signal goes out while the stored day is still 0 and the counter moves only afterwards;
    // the title must read "Day 1" all the same.
    SignalExt::Fire(Hub::DayComplete);
    PlayerProfile::SetProgressDay(1);  // the level spawner's day-complete increment
    Frames(3, kEighth);
    EXPECT_FALSE(Shown("Game"));
    EXPECT_TRUE(Shown("DayComplete"));
    EXPECT_EQ(TextAt(*ui, "DayComplete/Root/Title"), "Day 1 completed!");
    EXPECT_EQ(TextAt(*ui, "DayComplete/Root/Reward"), "+50");
    // The reward waits as unallocated currency at this point; pressing Continue is what moves it
    // into the balance.
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), 50);
}

TEST_F(ScreenFlow, ContinuePressedTwiceCreditsOnceAndStartsTheNextDayOnce) {
    PlayerProfile::SetSoftCurrency(100);
    LevelBuilt(level.get());
    ButtonAt("Lobby/Root/Play").Click();
    SignalExt::Fire(Hub::DayComplete);
    Frames(3, kEighth);
    // Created after Play, so the GameStarted raised by the lobby is not in the list and the one
    // expected below belongs to the next day.
    Journal journal;
    canvas::Button& next = ButtonAt("DayComplete/Root/Continue");
    EXPECT_TRUE(next.Click());
    next.Click();
    // 100 + 50 from the first press; a second credit would make it 200.
    EXPECT_EQ(Balance(), 150);
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), 0);
    EXPECT_EQ(Profile::CoinLedger::Credited(), 50);
    Frames(3, kEighth);  // 0.375 s
    EXPECT_TRUE(journal.names.empty()) << "half a second after Continue";
    // A third press while the delay is running must neither restart it nor queue another start.
    next.Click();
    // 0.375 s + 0.25 s = 0.625 s, past the half second.
    Frames(2, kEighth);
    EXPECT_EQ(journal.names, (std::vector<std::string>{"LoadNextDay", "GameStarted"}));
    // One more second, long enough for a second start to show up if the extra presses had
    // scheduled one.
    Frames(8, kEighth);
    EXPECT_EQ(journal.names.size(), 2u);
    EXPECT_EQ(Balance(), 150);
    EXPECT_FALSE(Shown("DayComplete"));
    EXPECT_TRUE(Shown("Game"));
    EXPECT_FALSE(Shown("Lobby")) << "the next day starts without the lobby";
    EXPECT_TRUE(ui->Find("Lobby/Blocker")->ActiveSelf());
    EXPECT_EQ(TextAt(*ui, "Game/Root/Coins/Value"), "150");
}

// Balances loaded near the int64 limit: the reward and its collection stop at the limit.
TEST_F(ScreenFlow, ARewardPastTheLargestBalanceStopsThere) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    PlayerProfile::SetSoftCurrency(kMax - 20);
    // The reward of 50 would end 40 above the limit, so the unallocated amount stops at kMax.
    // Collecting it into a balance of kMax - 20 has room for only 20, yet the whole unallocated
    // amount is cleared.
    PlayerProfile::SetUnallocatedCurrency(kMax - 10);
    LevelBuilt(level.get());
    ButtonAt("Lobby/Root/Play").Click();
    SignalExt::Fire(Hub::DayComplete);
    Frames(3, kEighth);
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), kMax);
    EXPECT_TRUE(ButtonAt("DayComplete/Root/Continue").Click());
    EXPECT_EQ(Balance(), kMax);
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), 0);
}

TEST_F(ScreenFlow, WonLevelShowsOneSecondLaterWithTheLevelBuiltMeanwhile) {
    // A second level with its own address, so the check on MetaData can tell which of the two the
    // win screen holds.
    auto next = std::make_unique<Levels::LevelData>("next");
    LevelBuilt(level.get());
    ButtonAt("Lobby/Root/Play").Click();
    PlayerProfile::SetProgressDay(3);  // the level conditions' increment on completion
    SignalExt::Fire(Hub::LevelComplete);
    Frames(4, kEighth);
    LevelBuilt(next.get());  // within the second
    // 0.5 s + 0.375 s = 0.875 s since the completion: neither the screen nor its reward may be
    // there yet.
    Frames(3, kEighth);
    EXPECT_FALSE(Shown("Win"));
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), 0);
    Frames(2, kEighth);  // 1.125 s
    EXPECT_TRUE(Shown("Win"));
    EXPECT_EQ(TextAt(*ui, "Win/Root/Title"), "Level 3 completed!");
    // The screen must carry the level reported during the wait, not the one that was just won.
    EXPECT_EQ(Screen<UI::WinScreen>("Win").MetaData().LevelData, next.get());

    Journal journal;
    ButtonAt("Win/Root/Continue").Click();
    // The list has no GameStarted: Continue on the win screen ends in the lobby, and the next
    // level waits there for Play.
    Frames(5, kEighth);
    EXPECT_EQ(journal.names, (std::vector<std::string>{"RequestLobbyTransition", "LoadLevel"}));
    EXPECT_TRUE(Shown("Lobby"));
    EXPECT_FALSE(Screen<UI::LobbyScreen>("Lobby").StartGameRequested());
}

TEST_F(ScreenFlow, LeavingTheWonOrFailedLevelGoesThroughTheRateUsRequestToTheLobby) {
    // `raised` is the exact list expected from leaving, and `clearsDay` says whether the saved
    // parking of the day must be gone afterwards.
    struct Case {
        const char* name;
        const char* button;
        bool win;
        std::vector<std::string> raised;
        bool clearsDay;
    };
    // The rate-us prompt answers the request from inside its delivery, before the journal
    // (subscribed later) hears of the request itself.
    const Case cases[] = {
        {"won, back to lobby",
         "Win/Root/Lobby",
         true,
         {"RequestLobbyTransition", "ShowRateUs"},
         false},
        {"failed, restart",
         "Fail/Root/Restart",
         false,
         {"LoadLevel", "RequestLobbyTransition", "ShowRateUs"},
         false},
        {"failed, back to lobby",
         "Fail/Root/Lobby",
         false,
         {"LoadLevel", "RequestLobbyTransition", "ShowRateUs"},
         true},
    };
    // The cases share one fixture. Each ends in the lobby, which is what lets the next one press
    // Play again, and the values checked at the end are set anew first.
    for (const Case& c : cases) {
        PlayerProfile::SetUnallocatedCurrency(0);
        // One entry is stored so that a cleared list can be told from an untouched one.
        PlayerProfile::SetPerDayParkingSaveData({Cars::CarParkingSaveData{}});
        LevelBuilt(level.get());
        ButtonAt("Lobby/Root/Play").Click();
        SignalExt::Fire(c.win ? Hub::LevelComplete : Hub::LevelFailed);
        // 1.25 s, which covers the one-second wait of the win screen.
        Frames(10, kEighth);
        ASSERT_TRUE(Shown(c.win ? "Win" : "Fail")) << c.name;
        if (!c.win) {
            // The title counts from one: the fixture stored day 0 and the text says 1. A won level
            // has already moved the counter, so there 3 is shown as 3.
            EXPECT_EQ(TextAt(*ui, "Fail/Root/Title"), "Level 1 failed!") << c.name;
        }
        Journal journal;
        EXPECT_TRUE(ButtonAt(c.button).Click()) << c.name;
        // The second press must raise nothing. The list is compared before another frame runs, so
        // the channels have to be raised within the click itself.
        ButtonAt(c.button).Click();
        EXPECT_EQ(journal.names, c.raised) << c.name;
        Frames(4, kEighth);
        EXPECT_TRUE(Shown("Lobby")) << c.name;
        EXPECT_FALSE(Shown("Win") || Shown("Fail")) << c.name;
        // Restart keeps the parked cars for another try, while giving up to the lobby drops them.
        EXPECT_EQ(PlayerProfile::PerDayParkingSaveData().empty(), c.clearsDay) << c.name;
        if (c.win) {
            EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), 50) << "stays unallocated";
        }
    }
}

TEST_F(ScreenFlow, LobbyPlaysOncePerVisitAndMarksItsEntityWhileShown) {
    auto& bridge = Get<EntitiesExt::EntityBehaviour>(*ui, "Lobby");
    // The tag is added and removed through a command buffer, so a change can be seen on the entity
    // only after this system has updated.
    auto playback = [this] {
        world.GetOrCreateSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>().Update();
    };
    playback();
    EXPECT_TRUE(bridge.HasComponent<GM::Active>());
    Journal journal;
    ButtonAt("Lobby/Root/Play").Click();
    playback();
    EXPECT_FALSE(bridge.HasComponent<GM::Active>());
    SignalExt::Fire(Hub::RequestLobbyTransition);
    playback();
    EXPECT_TRUE(bridge.HasComponent<GM::Active>());
    ButtonAt("Lobby/Root/Play").Click();
    SignalExt::Fire(Hub::RequestLobbyTransition);
    // Two visits with one press each: returning to the lobby has to arm Play again.
    EXPECT_EQ(std::count(journal.names.begin(), journal.names.end(), "GameStarted"), 2);
}

TEST_F(ScreenFlow, TutorialSensitiveObjectsReturnOnTheLobbyResetAfterTheDragTutorial) {
    // The fixture's empty tutorial data counts as a tutorial still in progress, so the shop starts
    // hidden.
    EXPECT_FALSE(ui->Find("Lobby/Root/Shop")->ActiveSelf());
    ButtonAt("Lobby/Root/Play").Click();
    Tutorial::TutorialSaveData learnt;
    learnt.CarDragComplete = true;
    PlayerProfile::SetTutorialData(learnt);
    // Saving the progress alone changes nothing on screen; the lobby looks at it again when the
    // transition is requested.
    EXPECT_FALSE(ui->Find("Lobby/Root/Shop")->ActiveSelf());
    SignalExt::Fire(Hub::RequestLobbyTransition);
    EXPECT_TRUE(ui->Find("Lobby/Root/Shop")->ActiveSelf());
}

}  // namespace
}  // namespace lotmerge::uitest
