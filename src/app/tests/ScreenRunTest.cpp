// Runs of the real game through its screens: --until, the report's screen and coin counts,
// and offscreen pictures of the lobby, the HUD and the day-complete screen.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Picture.h"
#include "RunBinary.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadText;
using testing::RunLotmerge;
using testing::ScratchDir;

// The report stays a null JSON value when the run wrote none, and calling at() on that throws.
struct GameRun {
    testing::ProcessResult process;
    json report;
};

// Runs the game headless with its data and report inside `dir`. Calls that share a `dir` share the
// saved profile too, so a later run continues from what an earlier one saved.
GameRun RunThroughScreens(const ScratchDir& dir, std::vector<std::string> args,
                          std::vector<std::string> env = {}) {
    const std::string report = dir.File("report.json");
    // A run that is refused writes no report, and one left by an earlier call must not be taken
    // for its own.
    std::filesystem::remove(report);
    args.insert(args.begin(), {"--headless", "--data-dir", dir.File("data"), "--report", report});
    GameRun run{RunLotmerge(args, env), json()};
    if (std::filesystem::exists(report)) run.report = json::parse(ReadText(report));
    return run;
}

// A run that reaches the awaited raise exits with 0, one that uses up its frames first exits with
// 1, and arguments that make no sense exit with 2. Frame 119 counted from 0 is the 120th, hence
// 120 frames, and 150 with 30 more.
TEST(ScreenRunTest, UntilEndsTheRunFramesAfterTheChannelsNthRaise) {
    ScratchDir dir("until");
    struct Case {
        std::vector<std::string> args;
        int status;
        int frames;  // -1: not checked
        const char* stderrHas;
    };
    // --autostart presses Play when the lobby has shown for 120 frames: GameStarted is raised
    // in frame 119 (from 0).
    const Case cases[] = {
        {{"--autostart", "--frames", "600", "--until", "GameStarted"}, 0, 120, ""},
        {{"--autostart", "--frames", "600", "--until", "GameStarted", "--then-frames", "30"},
         0,
         150,
         ""},
        {{"--autostart", "--frames", "600", "--until", "LoadLevel:1"}, 0, -1, ""},
        {{"--frames", "200", "--until", "GameStarted"},
         1,
         200,
         "before GameStarted was raised 1 time (0 so far)"},
        {{"--autostart", "--frames", "600", "--until", "GameStarted:2"},
         1,
         600,
         "before GameStarted was raised 2 times (1 so far)"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunThroughScreens(dir, c.args);
        // The last argument labels the case in failure messages.
        const std::string what = c.args[c.args.size() - 1];
        EXPECT_EQ(run.process.status, c.status) << what << ": " << run.process.err;
        if (c.frames >= 0) {
            EXPECT_EQ(run.report.at("frames"), c.frames) << what;
        }
        // An empty expected text is found in any output, so the successful cases pass here
        // whatever was printed.
        EXPECT_NE(run.process.err.find(c.stderrHas), std::string::npos) << run.process.err;
    }

    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--until", "DayCompleted"}, "--until DayCompleted: no hub channel is called"},
        {{"--until", "DayComplete:0"}, "must be a whole number from 1"},
        {{"--until", "DayComplete:x"}, "must be a whole number from 1"},
        {{"--then-frames", "5"}, "--then-frames requires --until"},
    };
    for (const auto& [args, message] : refused) {
        const GameRun run = RunThroughScreens(dir, args);
        EXPECT_EQ(run.process.status, 2) << message;
        EXPECT_NE(run.process.err.find(message), std::string::npos) << run.process.err;
        // Counting line breaks makes sure that a refusal is a single line, with no usage text
        // after it.
        EXPECT_EQ(std::count(run.process.err.begin(), run.process.err.end(), '\n'), 1)
            << "one line: " << run.process.err;
    }
}

// A button that is not shown is counted and reported with its script line, but it does not fail
// the run.
TEST(ScreenRunTest, ScriptButtonsTapTheShownButtonsOnly) {
    ScratchDir dir("script-buttons");
    // Play is there at frame 10; at frame 40 the lobby has gone, and no screen shows Continue.
    const std::string script =
        dir.Write("buttons.script", "10 button Play\n40 button Play\n41 button Continue\n");
    const GameRun run = RunThroughScreens(dir, {"--frames", "60", "--script", script});
    ASSERT_EQ(run.process.status, 0) << run.process.err;
    // Only the tap at frame 10 reaches Play; the one at frame 40 must not start the game again.
    EXPECT_EQ(run.report.at("hub_events").at("GameStarted"), 1);
    EXPECT_EQ(run.report.at("script_missed_buttons"), 2);
    EXPECT_NE(run.process.err.find("buttons.script:2: no button named 'Play'"), std::string::npos)
        << run.process.err;
}

// The seed fixes the bot's run, and the run ends when LoadNextDay is raised for the second time,
// after two completed days. The coin totals are then compared with each other rather than with
// fixed amounts, apart from the reward of 50 for each day.
TEST(ScreenRunTest, ABotPlaysDaysThroughTheScreensAndEveryCoinIsAccounted) {
    ScratchDir dir("bot-days");
    const GameRun run = RunThroughScreens(
        dir, {"--bot", "--seed", "1", "--frames", "30000", "--until", "LoadNextDay:2"});
    ASSERT_EQ(run.process.status, 0) << run.process.err;
    const json& r = run.report;
    EXPECT_EQ(r.at("errors"), 0);
    EXPECT_EQ(r.at("days_completed"), 2);
    const json& shown = r.at("screens_shown");
    EXPECT_EQ(shown.at("LobbyScreen"), 1);
    EXPECT_EQ(shown.at("DayCompleteScreen"), 2);
    EXPECT_EQ(shown.at("WinScreen"), 0);
    EXPECT_GE(shown.at("GameScreen").get<int>(), 3) << "each day, and the level's build";
    // A fresh profile: every coin it holds was credited in this run and not spent. The two
    // days' rewards of the first level came with the payments that landed.
    EXPECT_EQ(r.at("soft_currency").get<int>(),
              r.at("coins_credited").get<int>() - r.at("coins_spent").get<int>());
    EXPECT_EQ(r.at("coins_credited").get<int>(), r.at("reward_coins_paid").get<int>() + 2 * 50)
        << "every payment landed once, and each day's reward";
}

// Payments are counted when they are made, but coins are credited when their popup lands. Equal
// totals at the end therefore mean that quitting settled the coins still under way.
TEST(ScreenRunTest, CoinsStillInTheAirWhenTheGameQuitsAreCreditedAndSaved) {
    ScratchDir dir("quit-in-flight");
    // Ends in the frame of the third payment: its popup has only just set off.
    const GameRun first =
        RunThroughScreens(dir, {"--bot", "--frames", "30000", "--until", "RewardHitAt:3"});
    ASSERT_EQ(first.process.status, 0) << first.process.err;
    EXPECT_EQ(first.report.at("rewards_paid"), 3);
    EXPECT_EQ(first.report.at("coins_credited"), first.report.at("reward_coins_paid"));
    // The profile began empty and nothing was spent, so the balance equals what was paid.
    EXPECT_EQ(first.report.at("soft_currency"), first.report.at("reward_coins_paid"));
    // The next run starts from the saved balance.
    const GameRun next = RunThroughScreens(dir, {"--frames", "1"});
    // This run uses the same data folder and lasts one frame without a bot, so its balance can
    // only come from the save.
    ASSERT_EQ(next.process.status, 0) << next.process.err;
    EXPECT_EQ(next.report.at("soft_currency"), first.report.at("soft_currency"));
}

// Each channel must be 236 or more, which leaves out the darker blends at the edges of letters.
bool IsWhitePixel(const std::uint8_t* p) {
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
}

// Counts pixels of an expected colour inside rectangles given as left, bottom, right, top, with y
// growing upwards: the title near the top is at 800 to 880 and the button at the bottom at 110 to
// 190. The limits are lower bounds well under the full area, so small changes in the drawing of
// text do not matter.
TEST(ScreenRunTest, PicturesOfTheLobbyTheHudAndTheDayCompleteScreenShowTheirTexts) {
    ScratchDir dir("screen-shots");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void(const testing::Picture&)> check;
    };
    // The cases run in this order on one data folder, so whatever an earlier case saves is there
    // for the later ones. The day-complete case expects day 1, so no case before it may finish a
    // day.
    const Case cases[] = {
        {"lobby",
         {"--frames", "30"},
         [](const testing::Picture& pic) {
             // The title near the top and "Play" on the green button at the bottom.
             EXPECT_GT(pic.Count(120, 800, 420, 880, IsWhitePixel), 1500) << "Lot Merge";
             // The limit on red keeps white out, since white passes the test on green as well.
             auto green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 110; };
             // The rectangle holds 260 x 80 = 20800 pixels, so nearly half of them must be green.
             EXPECT_GT(pic.Count(140, 110, 400, 190, green), 10000) << "the Play button";
             EXPECT_GT(pic.Count(220, 125, 320, 175, IsWhitePixel), 400) << "Play";
         }},
        {"hud",
         {"--autostart", "--frames", "400"},
         [](const testing::Picture& pic) {
             // The counter at the top left, the day at the top right, the bar below them.
             auto gold = [](const std::uint8_t* p) {
                 return p[0] > 200 && p[1] > 150 && p[2] < 90;
             };
             EXPECT_GT(pic.Count(20, 890, 80, 940, gold), 800) << "the coin";
             EXPECT_GT(pic.Count(100, 895, 195, 940, IsWhitePixel), 150) << "the balance";
             EXPECT_GT(pic.Count(380, 895, 440, 940, IsWhitePixel), 100) << "Day";
             EXPECT_GT(pic.Count(470, 895, 510, 940, IsWhitePixel), 60) << "its number";
             // This area must hold no white at all, so a lobby still drawn over the game would
             // show here.
             EXPECT_EQ(pic.Count(200, 440, 340, 520, IsWhitePixel), 0) << "the lobby is gone";
         }},
        {"day complete",
         {"--bot", "--seed", "1", "--frames", "30000", "--until", "DayComplete", "--then-frames",
          "90"},
         [](const testing::Picture& pic) {
             // A white card in the middle with the dark title, the gold reward and Continue.
             EXPECT_GT(pic.Count(70, 680, 470, 720, IsWhitePixel), 10000) << "the card";
             // Dark text with a slightly higher limit for blue, so a bluish ink counts too.
             auto ink = [](const std::uint8_t* p) { return p[0] < 90 && p[1] < 90 && p[2] < 110; };
             EXPECT_GT(pic.Count(100, 630, 440, 690, ink), 1500) << "Day 1 completed!";
             auto gold = [](const std::uint8_t* p) {
                 return p[0] > 220 && p[1] > 160 && p[2] < 90;
             };
             EXPECT_GT(pic.Count(240, 525, 330, 575, gold), 600) << "+50";
             auto green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 110; };
             EXPECT_GT(pic.Count(140, 350, 400, 430, green), 10000) << "Continue";
         }},
    };
    for (const Case& c : cases) {
        // A name with a space is fine here, because the arguments go to execv without a shell.
        const std::string png = dir.File(std::string(c.name) + ".png");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--screenshot", png});
        const GameRun run = RunThroughScreens(
            dir, args, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
        // Without a graphics device the picture cannot be taken, which says nothing about the
        // game. The skip leaves the whole test, including the cases still to come.
        if (run.process.status == 1 &&
            run.process.err.find("cannot take the screenshot") != std::string::npos)
            GTEST_SKIP() << "no offscreen OpenGL (EGL) device: " << run.process.err;
        ASSERT_EQ(run.process.status, 0) << c.name << ": " << run.process.err;
        testing::Picture pic;
        std::string why;
        ASSERT_TRUE(testing::LoadPicture(png, pic, why)) << why;
        // The rectangles are in pixels of a picture 540 wide, so another width stops the test
        // before they are used.
        ASSERT_EQ(pic.width, 540);
        SCOPED_TRACE(c.name);
        c.check(pic);
    }
}

}  // namespace
}  // namespace lotmerge::app
