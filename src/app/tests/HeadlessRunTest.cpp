/*
 * Starts the game binary headless in a child process and checks what it leaves behind: exit
 * status, both output streams, JSON report, saved profile and per-frame checksums. Runs that must
 * succeed go through RunReport, which also compares the report file with standard output. Tests
 * that send signals, swap file descriptors or expect a refusal call RunLotmerge directly. Runs
 * given the same ScratchDir share its data folder, so a profile saved by one is there for the
 * next; the replay tests therefore make a fresh folder for each run.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "RunBinary.h"
#include "app/report/WorldChecksums.h"
#include "platform/storage/FolderLock.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadText;
using testing::RunLotmerge;
using testing::ScratchDir;

// Puts the common options before the test's own and returns the parsed report. The checks are
// EXPECT, since gtest's ASSERT cannot be used in a function that returns a value; after a failed
// run the parse may still throw.
json RunReport(const ScratchDir& dir, std::vector<std::string> args) {
    const std::string report = dir.File("report.json");
    args.insert(args.begin(), {"--headless", "--data-dir", dir.File("data"), "--report", report});
    const testing::ProcessResult r = RunLotmerge(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const json fromFile = json::parse(ReadText(report));
    // The same report goes to stdout.
    EXPECT_EQ(json::parse(r.out), fromFile);
    return fromFile;
}

TEST(HeadlessRunTest, AReportOfNFramesSaysNFramesAndCarriesEveryField) {
    ScratchDir dir("report");
    const json report = RunReport(dir, {"--frames", "37"});
    EXPECT_EQ(report.at("frames"), 37);
    // 37 frames at 60 a second are about 0.617 s. One frame of slack is allowed either way, and
    // the extra 1e-6 absorbs rounding at that edge.
    EXPECT_NEAR(report.at("game_seconds").get<double>(), 37.0 / 60.0, 1.0 / 60.0 + 1e-6);
    for (const char* field : {"level_index", "progress_day", "soft_currency", "cars_spawned",
                              "cars_parked", "merges", "buildings_purchased", "entities", "errors"})
        EXPECT_TRUE(report.at(field).is_number_integer()) << field;
    EXPECT_TRUE(report.at("pool_in_use").is_object());
    const json& ticks = report.at("tick_us");
    // Only the order of the three figures is checked, which holds on a machine of any speed; a
    // limit in microseconds would not.
    EXPECT_LE(ticks.at("median").get<double>(), ticks.at("p99").get<double>());
    EXPECT_LE(ticks.at("p99").get<double>(), ticks.at("max").get<double>());
    EXPECT_EQ(report.at("errors"), 0);

    const json& hub = report.at("hub_events");
    // The count is exact, so adding or removing a hub channel means changing it here.
    EXPECT_EQ(hub.size(), 25u);
    for (const char* channel : {"Cleanup", "GameStarted", "LevelProgressChanged", "MergedCar",
                                "ForceRefreshSoftCurrency"})
        EXPECT_TRUE(hub.contains(channel)) << channel;
    // at() throws on a missing key, so a channel that never fired must still be listed, with 0.
    EXPECT_EQ(hub.at("GameStarted"), 0);
}

TEST(HeadlessRunTest, AutostartPressesPlayOnceTheLobbyHasShown) {
    ScratchDir dir("autostart");
    // Play comes about two seconds in, near frame 120 at 60 frames a second: a run of 200 frames
    // gets past it, one of 100 ends before it.
    const json report = RunReport(dir, {"--frames", "200", "--autostart"});
    EXPECT_EQ(report.at("hub_events").at("GameStarted"), 1);
    EXPECT_EQ(RunReport(dir, {"--frames", "100", "--autostart"}).at("hub_events").at("GameStarted"),
              0)
        << "the lobby shows a moment before Play is pressed";
    EXPECT_EQ(RunReport(dir, {"--frames", "200"}).at("hub_events").at("GameStarted"), 0)
        << "without a hand on the pointer nobody presses Play";
}

TEST(HeadlessRunTest, TheSameScriptAndSeedGiveTheSameReport) {
    ScratchDir dir("replay");
    const std::string script = dir.Write("play.script",
                                         "# a drag over the lot, then taps\n"
                                         "5 drag 270 300 270 600 20\n"
                                         "40 tap 100 100\n"
                                         "41 tap 440 800\n");
    auto run = [&] {
        // A fresh save folder each time: the first run's saved profile would change the second.
        const ScratchDir data("replay-data");
        json report =
            RunReport(data, {"--frames", "120", "--seed", "7", "--script", script, "--autostart"});
        // Everything left in the report must be equal between runs, so any new field measured by
        // the clock has to be erased here as well.
        report.erase("tick_us");  // wall-clock time
        return report;
    };
    const json first = run();
    EXPECT_EQ(first.at("frames"), 120);
    EXPECT_EQ(run(), first);
}

// Replays compare the world frame by frame, so a divergence names where it starts.
TEST(HeadlessRunTest, SeededRunsAgreeOnEveryFrameAndPartWhereTheirInputsDo) {
    ScratchDir dir("checksums");
    // The late script is these two lines plus a third, so the two inputs are identical until frame
    // 400.
    const std::string drags = "30 drag 150 600 390 600 40\n200 drag 390 400 150 400 60\n";
    const std::string same = dir.Write("same.script", drags);
    const std::string late = dir.Write("late.script", drags + "400 drag 270 300 270 700 30\n");
    int runs = 0;
    auto run = [&](const std::string& script, const std::string& seed) {
        const ScratchDir data("checksums-data");
        // Each run gets its own file (sums-1.txt, sums-2.txt and so on) in the outer folder, while
        // its profile goes to a fresh one.
        const std::string sums = dir.File("sums-" + std::to_string(++runs) + ".txt");
        RunReport(data, {"--frames", "600", "--seed", seed, "--script", script, "--autostart",
                         "--bot", "--checksums", sums});
        return ReadText(sums);
    };
    const std::string first = run(same, "7");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 601) << "a header and 600 frames";
    // Frames count from 0, so the last of 600 is 599. The leading newline ties the match to the
    // start of a row.
    EXPECT_NE(first.find("\n599 "), std::string::npos);
    // An empty result means the two texts agree. The dereference in the message is evaluated only
    // when the check fails, that is, when there is a difference to print.
    const auto again = FirstDifference(first, run(same, "7"));
    EXPECT_FALSE(again) << *again;

    // The extra drag starts at frame 400: the runs agree before it and part from it on.
    const auto parted = FirstDifference(first, run(late, "7"));
    // This has to be an ASSERT: the lines below dereference the result.
    ASSERT_TRUE(parted);
    int frame = -1;
    // sscanf returns the number of values it converted, so 1 means that a frame number was read.
    ASSERT_EQ(std::sscanf(parted->c_str(), "frame %d:", &frame), 1) << *parted;
    EXPECT_GE(frame, 400) << *parted;
    EXPECT_NE(parted->find(" differs ("), std::string::npos) << *parted;

    const auto reseeded = FirstDifference(first, run(same, "8"));
    ASSERT_TRUE(reseeded);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test: another seed must show in the first frame already.
    EXPECT_EQ(reseeded->rfind("frame 0: ", 0), 0u) << *reseeded;
}

TEST(HeadlessRunTest, TheShippedFirstLevelPlaysFromAScript) {
    ScratchDir dir("first-level");
    // At 60 frames a second the first drag falls one second in, before Play is pressed; the tap at
    // 150 and the drag at 300 fall in play.
    const std::string script = dir.Write("play.script",
                                         "# drags across the lot and taps on it\n"
                                         "60 drag 150 600 390 600 40\n"
                                         "150 tap 270 500\n"
                                         "300 drag 390 400 150 400 60\n");
    // Play is pressed two seconds in; the rest is play.
    const json report = RunReport(dir, {"--frames", "900", "--script", script, "--autostart"});
    EXPECT_EQ(report.at("frames"), 900);
    EXPECT_EQ(report.at("errors"), 0);
    EXPECT_EQ(report.at("level_index"), 0);
    const json& hub = report.at("hub_events");
    // The level is built once, in its channel order, and play starts once.
    for (const char* channel :
         {"LoadLevel", "Cleanup", "GenerateLevel", "LevelGenerationCompleted", "GameStarted"})
        EXPECT_EQ(hub.at(channel), 1) << channel;
    EXPECT_GT(report.at("cars_spawned").get<int>(), 0) << "thirteen seconds of play spawn cars";
    EXPECT_GT(report.at("cars_parked").get<int>(), 0) << "... and park some of them";
    EXPECT_LE(report.at("cars_parked").get<int>(), report.at("cars_spawned").get<int>());
    EXPECT_GT(report.at("entities").get<int>(), 0);
    const json& pools = report.at("pool_in_use");
    // Checked first because at() on a missing pool would throw and lose the dump of the pools.
    ASSERT_TRUE(pools.contains("ground")) << pools.dump();
    EXPECT_GE(pools.at("ground").get<int>(), 1);
    // A missing car pool reads as 0 here, so it fails with the dump instead of an exception.
    EXPECT_GT(pools.value("car", 0), 0) << pools.dump();
}

TEST(HeadlessRunTest, AScriptPressingAMissingButtonCountsAsAnError) {
    ScratchDir dir("button");
    const std::string script = dir.Write("b.script", "3 button NoSuchButton\n");
    // RunReport expects exit status 0, so this also checks that a missed button is counted without
    // failing the run.
    const json report = RunReport(dir, {"--frames", "5", "--script", script});
    EXPECT_EQ(report.at("errors"), 1);
    EXPECT_EQ(report.at("script_missed_buttons"), 1);
}

TEST(HeadlessRunTest, SigtermEndsTheRunInOrderSavingTheProfileAndWritingTheReport) {
    ScratchDir dir("sigterm");
    const std::string report = dir.File("report.json");
    const testing::ProcessResult r = RunLotmerge(
        {"--headless", "--frames", "100000000", "--data-dir", dir.File("data"), "--report", report},
        {}, [&](pid_t pid) {
            // Well into the run (many thousands of frames, even in a sanitizer build), ask it to
            // stop.
            ::usleep(1'000'000);
            ::kill(pid, SIGTERM);
        });
    // Status 0 means the game caught the signal and left by its normal path. A process killed by
    // SIGTERM (15) would show as 128 + 15 = 143.
    EXPECT_EQ(r.status, 0) << r.err;
    const json written = json::parse(ReadText(report));
    EXPECT_GT(written.at("frames").get<int>(), 0);
    // The frame count asked for is far beyond one second of running, so a smaller number shows
    // that the signal ended the run.
    EXPECT_LT(written.at("frames").get<int>(), 100000000);
    // Quitting counts as losing focus: the profile was saved on the way out.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "Data" / "PlayerData.dat"));
}

// A hang-up ends the run as SIGTERM does; SIGQUIT too, and then ends the process with its own
// default action (the core dump), after the profile and the report are safe.
TEST(HeadlessRunTest, HangUpAndQuitSignalsSaveAndReportFirst) {
    // The signal to send and the status expected after it: 0 for SIGHUP, 128 + 3 = 131 for
    // SIGQUIT, which still has to end the process.
    struct Case {
        int signal;
        int status;
    };
    for (const Case c : {Case{SIGHUP, 0}, Case{SIGQUIT, 128 + SIGQUIT}}) {
        ScratchDir dir("signal-" + std::to_string(c.signal));
        const std::string report = dir.File("report.json");
        const testing::ProcessResult r = RunLotmerge(
            {"--headless", "--frames", "100000000", "--data-dir", dir.File("data"), "--report",
             report},
            {},
            [&](pid_t pid) {
                ::usleep(1'000'000);
                ::kill(pid, c.signal);
            },
            [] {
                // Resource limits survive exec, so a limit set before the game starts still holds
                // when SIGQUIT takes its default action.
                const rlimit noCore{0, 0};  // no core file in the source tree
                ::setrlimit(RLIMIT_CORE, &noCore);
            });
        EXPECT_EQ(r.status, c.status) << c.signal << ": " << r.err;
        const json written = json::parse(ReadText(report));
        EXPECT_LT(written.at("frames").get<int>(), 100000000) << c.signal;
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "Data" / "PlayerData.dat"))
            << c.signal;
    }
}

// Standard error a pipe nobody reads: the log lines are lost, the run is not.
TEST(HeadlessRunTest, AClosedStandardErrorDoesNotEndTheRun) {
    ScratchDir dir("closed-stderr");
    // The missing button gives the run an error to report while its standard error is broken.
    const std::string script = dir.Write("play.script", "2 button NoSuchButton\n");
    const std::string report = dir.File("report.json");
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--frames", "5", "--script", script, "--data-dir",
                     dir.File("data"), "--report", report},
                    {}, {}, [] {
                        // Writing to a pipe without a reader raises SIGPIPE, which by default
                        // kills the process. Descriptor 2 must become a copy of the write end
                        // before both originals are closed.
                        int ends[2];
                        // _exit skips the exit handlers and stream buffers inherited from the test
                        // process; 126 then fails the status check below.
                        if (::pipe(ends) != 0) ::_exit(126);
                        ::dup2(ends[1], 2);
                        ::close(ends[0]);  // no reader left: every write to it is a broken pipe
                        ::close(ends[1]);
                    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(json::parse(ReadText(report)).at("errors"), 1);
}

// An output asked for and not written fails the run with one line, whichever output it is.
TEST(HeadlessRunTest, AnOutputThatCannotBeWrittenFailsTheRun) {
    ScratchDir dir("full");
    // /dev/full opens normally and fails on writing, so a successful open alone must not count as
    // a written report.
    const testing::ProcessResult toFile = RunLotmerge(
        {"--headless", "--frames", "3", "--data-dir", dir.File("data"), "--report", "/dev/full"});
    EXPECT_EQ(toFile.status, 1);
    EXPECT_EQ(toFile.err,
              "lotmerge: cannot write the report to /dev/full: No space left on device\n");
    // A FIFO nobody reads fails at once; the run does not wait for a reader.
    const std::string fifo = dir.File("report.fifo");
    // A plain open for writing would block until a reader came. A non-blocking one fails with
    // ENXIO, whose text is the "No such device or address" expected below.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const testing::ProcessResult toFifo = RunLotmerge(
        {"--headless", "--frames", "3", "--data-dir", dir.File("data"), "--report", fifo});
    EXPECT_EQ(toFifo.status, 1);
    EXPECT_EQ(toFifo.err,
              "lotmerge: cannot write the report to " + fifo + ": No such device or address\n");
    // Without --report the report goes to standard output alone, so a failure there must fail the
    // run too.
    const testing::ProcessResult toStdout =
        RunLotmerge({"--headless", "--frames", "3", "--data-dir", dir.File("data")}, {}, {}, [] {
            const int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, 1);
        });
    EXPECT_EQ(toStdout.status, 1);
    EXPECT_EQ(toStdout.err,
              "lotmerge: cannot write the report to the standard output: No space left on "
              "device\n");
}

// One data folder, one running game: a second start is refused before it reads or writes.
TEST(HeadlessRunTest, ASecondInstanceOnOneDataFolderExitsWithoutTouchingIt) {
    ScratchDir dir("lock");
    const std::string data = dir.File("data");
    // The test process itself holds the lock, standing in for a first running game, so no timing
    // between two children is involved.
    storage::FolderLock held;
    std::string why;
    ASSERT_EQ(held.Acquire(data, why), storage::FolderLock::Outcome::Locked) << why;
    const testing::ProcessResult second =
        RunLotmerge({"--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_EQ(second.err,
              "lotmerge: another lotmerge is running with the data folder " + data + "\n");
    EXPECT_TRUE(second.out.empty()) << second.out;
    // Looks for the Data subfolder, where the profile is saved, and not for the data folder
    // itself, which the lock was taken on.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data" / "Data"));
    // The same command must now succeed, which shows that the held lock was the only reason for
    // the refusal.
    held.Release();
    const testing::ProcessResult alone =
        RunLotmerge({"--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "Data" / "PlayerData.dat"));
}

}  // namespace
}  // namespace lotmerge::app
