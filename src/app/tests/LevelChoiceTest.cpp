/*
 * Runs the bot with --level and checks which level and day it starts on, what it keeps of a played
 * profile and how a bad level is refused. PlayBot fixes the seed and pairs the process result with
 * the parsed report. A run that wrote no report leaves that json null, so tests check the exit
 * status before reading it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadText;
using testing::RunLotmerge;
using testing::ScratchDir;

struct BotRun {
    testing::ProcessResult process;
    json report;
};

BotRun PlayBot(const ScratchDir& dir, std::vector<std::string> args) {
    const std::string report = dir.File("report.json");
    // Folders are reused between runs: without this, a run that wrote no report would hand back
    // the previous run's.
    std::filesystem::remove(report);
    args.insert(args.begin(), {"--headless", "--bot", "--seed", "1", "--data-dir", dir.File("data"),
                               "--report", report});
    BotRun run{RunLotmerge(args), {}};
    if (std::filesystem::exists(report)) run.report = json::parse(ReadText(report));
    return run;
}

TEST(LevelChoiceTest, EachLevelOfTheListStartsAFreshDayOnItself) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        ScratchDir dir("level-choice");
        // The run stops when the day completes; 200000 frames, about 55 minutes of game time, is
        // only the upper bound.
        const BotRun run = PlayBot(dir, {"--level", std::to_string(level), "--frames", "200000",
                                         "--until", "DayComplete"});
        ASSERT_EQ(run.process.status, 0) << run.process.err;
        EXPECT_EQ(run.report.at("errors"), 0);
        const json& days = run.report.at("days");
        // Must be an ASSERT, since indexing a const json array past its end is undefined.
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].at("end"), "DayComplete");
        // For level 2, for example, the finished day reports progress_day 3.
        EXPECT_EQ(days[0].at("level_index"), level);
        // The day count starts at the level, so the spawner keeps it for the days after.
        EXPECT_EQ(days[0].at("progress_day"), level + 1);
    }
}

TEST(LevelChoiceTest, ALevelChosenOnAPlayedProfileKeepsItsCoinsAndDropsTheDaysCars) {
    ScratchDir dir("level-played");
    const BotRun first = PlayBot(dir, {"--frames", "200000", "--until", "DayComplete:2"});
    ASSERT_EQ(first.process.status, 0) << first.process.err;
    // Coins won but not yet counted onto the balance join it when the profile loads.
    const std::int64_t coins = first.report.at("soft_currency").get<std::int64_t>() +
                               first.report.at("unallocated_currency").get<std::int64_t>();
    ASSERT_GT(coins, 0);

    // Same folder, so the played profile is loaded; a single frame shows the state at the start,
    // before play can change it.
    const BotRun chosen = PlayBot(dir, {"--level", "2", "--frames", "1"});
    ASSERT_EQ(chosen.process.status, 0) << chosen.process.err;
    EXPECT_EQ(chosen.report.at("level_index"), 2);
    EXPECT_EQ(chosen.report.at("start_soft_currency"), coins);
    // The saved day's parked cars belong to another level: the chosen one is filled as on a
    // fresh profile.
    ScratchDir fresh("level-fresh");
    // Seed and options match the run above, leaving the profile as the only difference that could
    // change the cars placed.
    const BotRun unplayed = PlayBot(fresh, {"--level", "2", "--frames", "1"});
    EXPECT_EQ(chosen.report.at("cars_placed"), unplayed.report.at("cars_placed"));
}

TEST(LevelChoiceTest, ALevelOutsideTheListIsOneLineAndExitTwoAndWritesNoSave) {
    // The nearest value on each side of 0 to 2, and the largest 32-bit int, where adding 1 for the
    // day would overflow.
    for (const char* level : {"3", "-1", "2147483647"}) {
        SCOPED_TRACE(level);
        ScratchDir dir("level-outside");
        const BotRun run = PlayBot(dir, {"--level", level, "--frames", "10"});
        EXPECT_EQ(run.process.status, 2);
        EXPECT_EQ(run.process.err, std::string("lotmerge: the game did not start: level ") + level +
                                       " is not in the level list (levels 0 to 2)\n");
        EXPECT_FALSE(std::filesystem::exists(dir.File("data/Data/PlayerData.dat")));
    }
    ScratchDir dir("level-word");
    // A word is not a number at all: the exit status is the same, but the message only has to name
    // the option.
    const BotRun word = PlayBot(dir, {"--level", "two"});
    EXPECT_EQ(word.process.status, 2);
    EXPECT_NE(word.process.err.find("--level"), std::string::npos) << word.process.err;
}

}  // namespace
}  // namespace lotmerge::app
