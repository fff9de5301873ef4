// End-to-end runs of the shipped game in which something is played: the bot, and a pointer
// script that merges two parked cars and buys a building. Both start from a saved profile
// with coins, written the way the game writes its save file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "RunBinary.h"
#include "SaveFile.h"
#include "content/ContentSet.h"
#include "content/level/SceneFile.h"
#include "content/loading/ContentLoader.h"
#include "content/records/MapData.h"
#include "flow/PlayerData.h"
#include "platform/input/Screen.h"
#include "platform/input/ScreenRay.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadText;
using testing::RunLotmerge;
using testing::ScratchDir;

// The first level's building spot that the profiles below put up for sale.
constexpr std::int32_t kSpotForSale = 1202;

// A save file holding `coins`, one building spot for sale and the purchase and merge tutorials
// done (these runs are not about them; the drag tutorial's two equal cars, which the scripts
// below merge, stay), and nothing else, in `dataDir`/Data/PlayerData.dat.
void WriteProfileWithCoins(const std::filesystem::path& dataDir, std::int64_t coins) {
    Profile::PlayerData data;
    data.Version = 1;
    data.SoftCurrency = coins;
    data.TutorialData = {false, true, true};
    Buildings::BuildingSaveData forSale;
    forSale.SpotId = kSpotForSale;
    forSale.CanBePurchased = true;
    data.Buildings = std::vector<Buildings::BuildingSaveData>{forSale};
    testing::WriteSave(dataDir, data);
}

json RunGame(const ScratchDir& dir, std::vector<std::string> args) {
    const std::string report = dir.File("report.json");
    args.insert(args.begin(), {"--headless", "--data-dir", dir.File("data"), "--report", report});
    const testing::ProcessResult r = RunLotmerge(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(ReadText(report));
}

// Every car the run put in play is accounted for: placed by a level's parking fill or spawned
// on a line, then either still in play or retired (merged away, driven off, cleared with its
// level); each car merge retires one car.
void ExpectCarsAddUp(const json& report) {
    const auto n = [&](const char* key) { return report.at(key).get<std::int64_t>(); };
    EXPECT_GT(n("cars_placed"), 0) << "the level's parked cars count";
    EXPECT_EQ(n("cars_placed") + n("cars_spawned") - n("cars_retired"), n("cars_alive"))
        << report.dump(2);
    EXPECT_GE(n("cars_retired"), n("car_merges"));
    EXPECT_EQ(n("car_merges"), report.at("hub_events").at("MergedCar").get<std::int64_t>());
}

TEST(PlayRunTest, TheBotMergesAndBuysInFiveGameMinutes) {
    ScratchDir dir("bot");
    WriteProfileWithCoins(dir.Path() / "data", 1000);
    const json report = RunGame(dir, {"--frames", "18000", "--seed", "3", "--autostart", "--bot"});
    EXPECT_GE(report.at("game_seconds").get<double>(), 299.0);
    EXPECT_EQ(report.at("errors"), 0);
    EXPECT_GT(report.at("merges").get<int>(), 0);
    EXPECT_GT(report.at("buildings_purchased").get<int>(), 0);
    const json& hub = report.at("hub_events");
    EXPECT_EQ(hub.at("BuildingSpawned"), report.at("buildings_purchased"));
    EXPECT_GT(report.at("car_merges").get<int>(), 0);
    ExpectCarsAddUp(report);
}

// From a fresh profile the bot plays the first level day after day: --autostart continues each
// completed day as the day-complete screen will.
TEST(PlayRunTest, AnUnattendedRunFromAFreshProfilePlaysSeveralDays) {
    ScratchDir dir("days");
    const json report = RunGame(dir, {"--frames", "36000", "--seed", "3", "--autostart", "--bot"});
    EXPECT_EQ(report.at("errors"), 0);
    EXPECT_GE(report.at("days_completed").get<int>(), 3);
    const json& hub = report.at("hub_events");
    EXPECT_EQ(hub.at("DayComplete"), report.at("days_completed"));
    EXPECT_GE(hub.at("LoadNextDay").get<int>(), report.at("days_completed").get<int>() - 1);
    // One visitor per parked car that drove in; every payment raised is counted and summed.
    EXPECT_GT(report.at("visitors_spawned").get<int>(), 0);
    EXPECT_LE(report.at("visitors_spawned"), report.at("cars_parked"));
    EXPECT_EQ(report.at("rewards_paid"), hub.at("RewardHitAt"));
    EXPECT_GT(report.at("reward_coins_paid").get<int>(), report.at("rewards_paid").get<int>());
    EXPECT_GT(report.at("buildings_purchased").get<int>(), 0);
}

// A lot full of cars that cannot merge (one of each tier below the top, the rest at the top
// tier) wins the level in its first running tick; --autostart then presses the win screen's
// Continue and the next level's Play, each two seconds after it shows.
TEST(PlayRunTest, AFullLotThatCannotMergeWinsTheLevelAndTheNextOneStarts) {
    ScratchDir dir("win");
    Profile::PlayerData data;
    data.Version = 1;
    data.TutorialData.CarDragComplete = true;
    std::vector<Cars::CarParkingSaveData> parked;
    const char* tiers[] = {"car_01_hatchback", "car_02_compact",     "car_03_sedan",
                           "car_04_estate",    "car_05_pickup",      "car_06_suv",
                           "car_07_coupe",     "car_08_convertible", "car_09_sports"};
    for (std::int32_t spot = 1101; spot <= 1116; ++spot) {
        const std::size_t i = static_cast<std::size_t>(spot - 1101);
        parked.push_back({spot, Text::FixedText128(i < 9 ? tiers[i] : "car_10_limousine")});
    }
    data.CarParkingDayData = parked;
    testing::WriteSave(dir.Path() / "data", data);

    const json report = RunGame(dir, {"--frames", "700", "--seed", "3", "--autostart"});
    EXPECT_EQ(report.at("errors"), 0);
    EXPECT_EQ(report.at("levels_completed"), 1);
    EXPECT_EQ(report.at("screens_shown").at("WinScreen"), 1);
    EXPECT_EQ(report.at("screens_shown").at("LobbyScreen"), 2);
    EXPECT_EQ(report.at("days_completed"), 0);
    const json& hub = report.at("hub_events");
    EXPECT_EQ(hub.at("LoadLevel"), 2);
    EXPECT_EQ(hub.at("GameStarted"), 2);
    // The level index follows the progress, one up from the win.
    EXPECT_EQ(report.at("level_index"), 1);
    EXPECT_EQ(report.at("progress_day"), 1);
    // Each level built was one level start for analytics, the win one level finish; the
    // JSON-lines sender wrote both to the data folder, the start of each level with its count.
    const json& events = report.at("analytics_events");
    EXPECT_EQ(events.at("level_start"), 2);
    EXPECT_EQ(events.at("level_finish"), 1);
    EXPECT_EQ(events.at("rate_us"), 0);
    std::ifstream lines(dir.Path() / "data" / "analytics.jsonl");
    std::vector<json> written;
    for (std::string line; std::getline(lines, line);)
        written.push_back(json::parse(line));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].at("event"), "level_start");
    EXPECT_EQ(written[0].at("level_number"), "1");
    EXPECT_EQ(written[1].at("event"), "level_finish");
    EXPECT_EQ(written[1].at("result"), "win");
    EXPECT_TRUE(written[1].contains("progress") && written[1].contains("time"));
    EXPECT_EQ(written[2].at("level_number"), "2");
    EXPECT_EQ(written[2].at("level_count"), "2");
}

// Where the shipped first level's places appear on the default screen, as the main scene's
// camera shows them: read from the shipped scene and map, so the script follows their edits.
class FirstLevelView {
public:
    FirstLevelView() {
        const std::string path = LOTMERGE_SOURCE_DIR "/content/scenes/Main.json";
        const auto scene = Levels::ParseSceneFile(ReadText(path), "Main", path);
        for (const scene::TemplateObject& object : scene->Root().children) {
            if (object.name != "Camera") continue;
            _camera.position = object.position;
            _camera.rotation = object.rotation;
            for (const scene::TemplateComponent& c : object.components)
                if (c.type == "Camera")
                    _camera.verticalFovDegrees = c.fields.value("fieldOfView", 60.0f);
        }
        _content = Content::ContentLoader::LoadDirectory(LOTMERGE_SOURCE_DIR "/content");
        EXPECT_TRUE(_content.Ok());
    }
    glm::ivec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 p = input::WorldToScreenPoint(_camera, world, input::Screen::kDefaultSize);
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    // The map's elements made from `templatePath`, in map order.
    std::vector<glm::vec3> Places(const std::string& templatePath) const {
        std::vector<glm::vec3> out;
        const auto* map = _content.Records->Find<Levels::MapData>("map_01_corner_lot");
        EXPECT_NE(map, nullptr);
        if (!map) return out;
        for (const Levels::MapElementData& e : map->Elements())
            if (e.Template.Path == templatePath) out.push_back(e.Position);
        return out;
    }

    // The map's element with custom id `id`.
    std::optional<glm::vec3> PlaceOf(std::int32_t id) const {
        const auto* map = _content.Records->Find<Levels::MapData>("map_01_corner_lot");
        if (map)
            for (const Levels::MapElementData& e : map->Elements())
                if (e.CustomId == id) return e.Position;
        return std::nullopt;
    }

private:
    input::PerspectiveView _camera;
    Content::LoadResult _content;
};

std::string At(glm::ivec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// A tap on the spot for sale, then sweeps along every row of parking spots, each drag
// starting on the next spot of its row and ending on the row's last: wherever the level parked
// its first cars, some drag picks a car and carries it over another of its kind.
std::string MergeAndBuyScript(const FirstLevelView& view) {
    const std::optional<glm::vec3> forSale = view.PlaceOf(kSpotForSale);
    EXPECT_TRUE(forSale.has_value());
    std::string script = "# buy a spot, then sweep the parking rows\n";
    if (forSale) script += "90 tap " + At(view.ScreenOf(*forSale)) + "\n";
    std::map<float, std::vector<float>> rows;  // z -> the spots' x, ascending
    for (const glm::vec3& spot : view.Places("map/parking_spot"))
        rows[spot.z].push_back(spot.x);
    int frame = 120;
    for (auto& [z, xs] : rows) {
        std::sort(xs.begin(), xs.end());
        // Half a unit up: inside the parked car's collider.
        const glm::ivec2 last = view.ScreenOf({xs.back(), 0.5f, z});
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            script += std::to_string(frame) + " drag " + At(view.ScreenOf({xs[i], 0.5f, z})) + " " +
                      At(last) + " 40\n";
            frame += 50;
        }
    }
    return script;
}

TEST(PlayRunTest, AScriptedRunOfTheFirstLevelMergesAndBuys) {
    ScratchDir dir("script-play");
    WriteProfileWithCoins(dir.Path() / "data", 1000);
    const std::string script = dir.Write("play.script", MergeAndBuyScript(FirstLevelView()));
    const json report =
        RunGame(dir, {"--frames", "1000", "--seed", "3", "--autostart", "--script", script});
    EXPECT_EQ(report.at("errors"), 0);
    EXPECT_EQ(report.at("level_index"), 0);
    EXPECT_EQ(report.at("buildings_purchased"), 1);
    EXPECT_GE(report.at("car_merges").get<int>(), 1);
    ExpectCarsAddUp(report);
    // The first building costs 20; the rewards that landed came on top.
    EXPECT_EQ(report.at("coins_spent"), 20);
    EXPECT_EQ(report.at("soft_currency").get<int>(),
              1000 + report.at("coins_credited").get<int>() - 20);
}

// Samples of the disk audio driver's output (the mixer's 16-bit frames) louder than a whisper.
std::size_t AudibleSamples(const std::string& raw) {
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                                      static_cast<std::uint8_t>(raw[i + 1]) << 8);
        if (std::abs(static_cast<int>(sample)) > 800) ++loud;
    }
    return loud;
}

TEST(PlayRunTest, AWindowRunSoundsTheScriptedMergeOnTheDiskAudioDriver) {
    ScratchDir dir("window-sound");
    WriteProfileWithCoins(dir.Path() / "data", 1000);
    // The shipped content without its music, so that what the device hears is play.
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(LOTMERGE_SOURCE_DIR "/content", content,
                          std::filesystem::copy_options::recursive);
    std::ofstream(content / "resources/MusicPlayer/MusicPlayerSettings.json")
        << R"({"musicSceneList": []})";
    const std::string script = dir.Write("play.script", MergeAndBuyScript(FirstLevelView()));
    const std::string raw = dir.File("audio.raw");
    const std::string report = dir.File("report.json");
    const testing::ProcessResult r = RunLotmerge(
        {"--frames", "300", "--seed", "3", "--autostart", "--script", script, "--content",
         content.string(), "--data-dir", dir.File("data"), "--report", report},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw,
         "SDL_DISKAUDIODELAY=0", "ASAN_OPTIONS=detect_leaks=0"});
    if (r.status == 1) GTEST_SKIP() << "no offscreen window: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const json summary = json::parse(ReadText(report));
    EXPECT_EQ(summary.at("errors"), 0);
    ASSERT_GE(summary.at("merges").get<int>(), 1);
    EXPECT_EQ(summary.at("sounds").at("audio/clips/merge_pop.wav"), summary.at("merges"));
    EXPECT_EQ(summary.at("effects").at("merge_burst"), summary.at("merges"));
    EXPECT_EQ(summary.at("sounds").count("audio/clips/music_loop.wav"), 0u);
    // The merge's burst reached the window's picture.
    EXPECT_GT(summary.at("draw_us_with_particles").at("frames").get<int>(), 10);
    // What the device played: far more than a click's worth of audible samples.
    EXPECT_GT(AudibleSamples(ReadText(raw)), 2000u);
}

TEST(PlayRunTest, WithoutTheBotNothingIsMergedOrBought) {
    ScratchDir dir("no-bot");
    WriteProfileWithCoins(dir.Path() / "data", 1000);
    const json report = RunGame(dir, {"--frames", "1200", "--seed", "3", "--autostart"});
    EXPECT_EQ(report.at("merges"), 0);
    EXPECT_EQ(report.at("car_merges"), 0);
    ExpectCarsAddUp(report);
    EXPECT_EQ(report.at("buildings_purchased"), 0);
    EXPECT_EQ(report.at("coins_spent"), 0);
    EXPECT_GT(report.at("coins_credited").get<int>(), 0) << "the cars that passed paid";
    EXPECT_EQ(report.at("soft_currency").get<int>(), 1000 + report.at("coins_credited").get<int>());
}

}  // namespace
}  // namespace lotmerge::app
