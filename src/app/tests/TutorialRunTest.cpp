// A player's first runs of the shipped game: the tutorials' finger on screen, and the bot
// following it through the three tutorials from a fresh profile, across a quit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Picture.h"
#include "RunBinary.h"
#include "SaveFile.h"
#include "app/Bot.h"
#include "flow/PlayerData.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadSave;
using testing::ReadText;
using testing::RunLotmerge;
using testing::ScratchDir;

// A save file with the tutorial flags `flags`, `coins` and, when it has coins, the first
// level's spot 1202 for sale.
void WriteProfile(const std::filesystem::path& dataDir, Tutorial::TutorialSaveData flags,
                  std::int64_t coins) {
    Profile::PlayerData data;
    data.Version = 1;
    data.TutorialData = flags;
    data.SoftCurrency = coins;
    if (coins > 0) {
        Buildings::BuildingSaveData forSale;
        forSale.SpotId = 1202;
        forSale.CanBePurchased = true;
        data.Buildings = std::vector<Buildings::BuildingSaveData>{forSale};
    }
    testing::WriteSave(dataDir, data);
}

json RunBot(const ScratchDir& dir, int frames) {
    const std::string report = dir.File("report.json");
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--data-dir", dir.File("data"), "--report", report, "--frames",
                     std::to_string(frames), "--seed", "3", "--bot"});
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(ReadText(report));
}

std::vector<std::string> Completed(const json& report) {
    return report.at("tutorials_completed").get<std::vector<std::string>>();
}

// The bot plays from a fresh profile as a new player: a quit before it has done anything, the
// drag tutorial in the first seconds of the next run, then a quit; the next run resumes with the
// purchase and merge tutorials and plays on; the one after shows none. The save holds each flag
// from the run that earned it.
TEST(TutorialRunTest, AFreshProfileGoesThroughTheThreeTutorialsOnceAcrossRuns) {
    ScratchDir dir("tutorials");
    // Quit in the lobby while the drag finger shows: nothing is learnt yet.
    const json lobby = RunBot(dir, 60);
    EXPECT_TRUE(Completed(lobby).empty());
    EXPECT_EQ(ReadSave(dir.Path() / "data").TutorialData, Tutorial::TutorialSaveData{});

    const json first = RunBot(dir, 600);
    EXPECT_EQ(Completed(first), std::vector<std::string>{"car_drag"});
    Profile::PlayerData saved = ReadSave(dir.Path() / "data");
    EXPECT_EQ(saved.TutorialData, (Tutorial::TutorialSaveData{true, false, false}));

    const json second = RunBot(dir, 36000);
    EXPECT_EQ(Completed(second), (std::vector<std::string>{"building_purchase", "building_merge"}));
    EXPECT_EQ(second.at("errors"), 0);
    // It plays on normally after the tutorials: days end, buildings merge.
    EXPECT_GE(second.at("days_completed").get<int>(), 2);
    EXPECT_GT(second.at("hub_events").at("MergedBuilding").get<int>(), 0);
    saved = ReadSave(dir.Path() / "data");
    EXPECT_EQ(saved.TutorialData, (Tutorial::TutorialSaveData{true, true, true}));

    const json third = RunBot(dir, 600);
    EXPECT_TRUE(Completed(third).empty());
    EXPECT_EQ(ReadSave(dir.Path() / "data").TutorialData,
              (Tutorial::TutorialSaveData{true, true, true}));
}

// With the drag tutorial done and coins enough, the finger pulses over the spot for sale as
// soon as the day runs; the bot taps it there, before its own first move.
TEST(TutorialRunTest, TheBotBuysWhereThePurchaseFingerPulses) {
    ScratchDir dir("purchase-hint");
    WriteProfile(dir.Path() / "data", {true, false, true}, 1000);
    const std::string report = dir.File("report.json");
    const testing::ProcessResult r = RunLotmerge(
        {"--headless", "--data-dir", dir.File("data"), "--report", report, "--frames", "600",
         "--seed", "3", "--bot", "--until", "BuildingSpawned", "--then-frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json out = json::parse(ReadText(report));
    EXPECT_EQ(Completed(out), std::vector<std::string>{"building_purchase"});
    EXPECT_EQ(out.at("buildings_purchased"), 1);
    EXPECT_EQ(out.at("hub_events").at("GameStarted"), 1);
    // The bot's own moves start Bot::kActionInterval game seconds into the run.
    EXPECT_LT(out.at("game_seconds").get<double>(), Bot::kActionInterval);
}

bool IsSkin(const std::uint8_t* p) {
    return p[0] > 240 && p[1] > 200 && p[1] < 235 && p[2] > 165 && p[2] < 200;
}
bool IsCarRed(const std::uint8_t* p) {
    return p[0] > 110 && p[1] < 100 && p[2] < 100 && p[0] > p[1] + 50;
}

struct Shot {
    bool taken = false;
    testing::Picture picture;
};

// The lobby of the first level after a second, from a profile with `dragDone` as the drag
// tutorial's flag; the finger's sweep slowed so much that it rests on its first car.
Shot LobbyShot(const ScratchDir& dir, bool dragDone) {
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(std::string(LOTMERGE_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    dir.Write("content/settings/ui.json",
              R"({"rewardTemplate": "ui/reward_popup", "tutorialScrollDuration": 1000000})");
    if (dragDone) WriteProfile(dir.Path() / "data", {true, false, false}, 0);
    const std::string png = dir.File("shot.png");
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--frames", "60", "--content", content.string(), "--screenshot",
                     png, "--data-dir", dir.File("data")},
                    {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    Shot shot;
    if (r.status == 1 && r.err.find("cannot take the screenshot") != std::string::npos) return shot;
    EXPECT_EQ(r.status, 0) << r.err;
    std::string why;
    shot.taken = testing::LoadPicture(png, shot.picture, why);
    EXPECT_TRUE(shot.taken) << why;
    return shot;
}

TEST(TutorialRunTest, TheDragFingerPointsAtAParkedCarOfAFreshProfile) {
    ScratchDir dir("finger-shot");
    const Shot shot = LobbyShot(dir, false);
    if (!shot.taken) GTEST_SKIP() << "no offscreen OpenGL (EGL) device";
    const testing::Picture& pic = shot.picture;
    ASSERT_EQ(pic.width, 540);
    // The finger's hand: its top centre sits 30 right of and 20 below the fingertip (canvas
    // units are screenshot pixels here).
    int minX = pic.width, maxX = -1, maxY = -1, skin = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (IsSkin(pic.At(x, y))) {
                ++skin;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    ASSERT_GT(skin, 2000) << "the finger shows";
    const int tipX = (minX + maxX) / 2 - 30;
    const int tipY = maxY + 20;
    // Under the fingertip, inside the ring: a parked car's red body.
    const int red = pic.Count(tipX - 14, tipY - 14, tipX + 15, tipY + 15, IsCarRed);
    EXPECT_GT(red, 60) << "no car under the fingertip at " << tipX << ", " << tipY;
}

TEST(TutorialRunTest, NoFingerOnceTheDragTutorialIsDone) {
    ScratchDir dir("no-finger-shot");
    const Shot shot = LobbyShot(dir, true);
    if (!shot.taken) GTEST_SKIP() << "no offscreen OpenGL (EGL) device";
    EXPECT_EQ(shot.picture.Count(0, 0, shot.picture.width, shot.picture.height, IsSkin), 0);
}

}  // namespace
}  // namespace lotmerge::app
