/*
 * Checks the command line at two levels. Parse calls the parser inside the test process, where
 * options and error texts can be compared directly; RunLotmerge starts the real binary, where exit
 * status, output streams and saved files are what counts. Refused arguments or content give status
 * 2, and a missing display gives 1. The content folder lookup is tested by plain calls with
 * made-up binary paths. Files go to a scratch folder for each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <limits>

#include <filesystem>
#include <string>
#include <vector>

#include "RunBinary.h"
#include "app/CommandLine.h"
#include "root/ContentLocation.h"

namespace lotmerge::app {
namespace {

using testing::RunLotmerge;
using testing::ScratchDir;

// Puts the program name in front as argv[0]. The pointers are collected only after that insert,
// which may move the strings, and they stay valid just until this function returns.
ParsedCommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "lotmerge");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, OptionsAreReadIntoTheRun) {
    ScratchDir dir("cli-good");
    const std::string script = dir.Write("s.script", "0 tap 10 10\n");
    const ParsedCommandLine p =
        Parse({"--headless", "--seed", "42", "--frames", "30", "--script", script, "--autostart",
               "--screenshot", dir.File("shot.png"), "--at-frame", "29", "--report",
               dir.File("r.json"), "--data-dir", dir.File("data")});
    // The later checks mean nothing if parsing was refused, so the test ends here with the
    // parser's message.
    ASSERT_TRUE(p.run) << p.error;
    const RunOptions& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.FrameLimit(), 30);
    ASSERT_TRUE(o.script);
    // The single tap line expands to two events, a press and a release.
    EXPECT_EQ(o.script->events.size(), 2u);
    EXPECT_TRUE(o.autostart);
    // Frames count from 0, so 29 is the last frame of a 30-frame run and the highest value
    // accepted here.
    EXPECT_EQ(o.screenshotFrame, 29);
    EXPECT_EQ(o.reportPath, dir.File("r.json"));
    EXPECT_EQ(o.dataDir, dir.File("data"));

    // Without --frames a headless run still ends at a default limit, while a window run has none
    // and plays until it is closed.
    EXPECT_EQ(Parse({"--headless"}).options.FrameLimit(), RunOptions::kDefaultHeadlessFrames);
    EXPECT_EQ(Parse({}).options.FrameLimit(), std::nullopt);
}

// One refused command line and a piece of text that its error must contain.
struct BadArgs {
    std::vector<std::string> args;
    const char* fragment;
};

TEST(CommandLineTest, BadInputIsOneLineAndExitStatusTwo) {
    ScratchDir dir("cli-bad");
    // The first line is valid and the second is not, so the expected "bad.script:2" shows that the
    // message names the line at fault and not the first one.
    const std::string badScript = dir.Write("bad.script", "0 tap 1 1\n1 hop 2 2\n");
    const std::vector<BadArgs> cases = {
        {{"--headles"}, "--headles"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        // A seed is taken as written or refused, never wrapped or clamped.
        {{"--seed", "-1"}, "--seed -1: not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed 18446744073709551616: not a whole number"},
        {{"--seed", "99999999999999999999999"}, "not a whole number"},
        {{"--seed", "+5"}, "not a whole number"},
        {{"--seed", "7x"}, "not a whole number"},
        {{"--seed", " 7"}, "not a whole number"},
        {{"--content", dir.File("nowhere")}, "--content"},
        {{"--script", dir.File("missing.script")}, "missing.script"},
        {{"--script", badScript}, "bad.script:2: unknown action 'hop'"},
        {{"--at-frame", "3"}, "--screenshot"},
        {{"--headless", "--frames", "10", "--screenshot", dir.File("s.png"), "--at-frame", "10"},
         "--at-frame 10 is not inside the run's 10 frames (0..9)"},
        {{"--screenshot", dir.File("s.png")}, "needs --at-frame or --frames"},
        {{"--report", dir.File("no/such/folder/r.json")}, "does not exist"},
        {{"--report", dir.Path().string()}, "is a folder"},
        {{"--checksums", dir.File("sums.txt")}, "--checksums needs --headless"},
        {{"--headless", "--checksums", dir.File("no/such/folder/sums.txt")}, "does not exist"},
    };
    for (const BadArgs& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ParsedCommandLine p = Parse(c.args);
        EXPECT_FALSE(p.run);
        EXPECT_EQ(p.exitStatus, 2);
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << p.error;
        // The parser's text holds no newline at all; the binary's printed form, tested below, ends
        // with exactly one.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
    // The upper edge of the seed range: 2^64 - 1 is accepted, while the table above has the next
    // number, 18446744073709551616, refused.
    const ParsedCommandLine largest = Parse({"--seed", "18446744073709551615"});
    EXPECT_TRUE(largest.run) << largest.error;
    EXPECT_EQ(largest.options.seed, std::numeric_limits<std::uint64_t>::max());
}

TEST(CommandLineTest, TheBinaryPrintsTheErrorOnOneLineAndExitsWithTwo) {
    ScratchDir dir("cli-binary");
    const std::string badScript = dir.Write("bad.script", "\n0 press 600 10\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--framez", "3"},
          std::vector<std::string>{"--headless", "--script", badScript},
          std::vector<std::string>{"--headless", "--script", dir.File("gone.script")}}) {
        const testing::ProcessResult r = RunLotmerge(args);
        EXPECT_EQ(r.status, 2) << r.err;
        // An empty text would make size() - 1 below wrap round to npos, which is also what find
        // returns when there is no newline, and the one-line check would pass.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.rfind("lotmerge: ", 0), 0u) << r.err;
        // The first newline must also be the last character, so there is one line and it is
        // complete.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_NE(RunLotmerge({"--headless", "--script", badScript})
                  .err.find("bad.script:2: x 600 is outside the screen (0..540)"),
              std::string::npos);
}

TEST(CommandLineTest, ContentThatDoesNotLoadStopsTheRunWithExitStatusTwo) {
    ScratchDir dir("cli-content");
    std::filesystem::create_directories(dir.Path() / "content");
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--frames", "3", "--content", dir.File("content"), "--data-dir",
                     dir.File("data")});
    EXPECT_EQ(r.status, 2);
    // Each fault is logged; the last line says in one line that the game did not start.
    const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    // The search for the last line starts at size() - 2 to step over the closing newline;
    // otherwise that newline would be found and the line would come out empty.
    EXPECT_EQ(last.rfind("lotmerge: the game did not start: ", 0), 0u) << r.err;
    // The faults come in the checker's order (by file and place); this one is among them.
    EXPECT_NE(r.err.find("error: no record files"), std::string::npos) << r.err;
    // An empty content folder has more than one fault, and the closing line has to point to the
    // others.
    EXPECT_NE(last.find("more, logged above"), std::string::npos) << last;
    EXPECT_TRUE(r.out.empty()) << "no report of a run that did not happen";
    // Nothing was played, so nothing is saved: the data folder holds no save file.
    std::error_code ec;
    // With the error code given, a data folder that was not created yields an empty range instead
    // of an exception, and that counts as nothing saved.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path() / "data", ec))
        EXPECT_EQ(entry.path().filename().string().find("PlayerData"), std::string::npos)
            << entry.path();
}

// The game reads its own content wherever it is started from; the working folder plays no
// part.
TEST(CommandLineTest, TheGameFindsItsContentFromAnyFolder) {
    ScratchDir dir("cli-anywhere");
    const std::string elsewhere = dir.File("elsewhere");
    std::filesystem::create_directories(elsewhere);
    // The folder is changed in the child process, so the tests that follow keep their own working
    // folder. No --content is passed, which leaves the game to find it.
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--frames", "30", "--data-dir", dir.File("data")}, {}, {},
                    [&] { (void)::chdir(elsewhere.c_str()); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"errors\": 0"), std::string::npos) << r.out;
}

TEST(CommandLineTest, ContentIsLookedForBesideTheBinaryThenInTheInstalledDataFolder) {
    // For a binary in /opt/lot/bin the first place is content in that same folder, the second is
    // share/lotmerge/content beside bin.
    const auto candidates = Game::ContentCandidates("/opt/lot/bin/lotmerge");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], std::filesystem::path("/opt/lot/bin/content"));
    EXPECT_EQ(candidates[1], std::filesystem::path("/opt/lot/share/lotmerge/content"));
    // Whether the last candidate exists depends on the machine, so the expected result is worked
    // out here: that folder if it is there, else an empty path.
    EXPECT_EQ(
        Game::FindContentFolder("/nowhere/bin/lotmerge"),
        std::filesystem::exists(candidates.back()) ? candidates.back() : std::filesystem::path());
}

// SDL falls back to a driver that shows nothing; the window mode says so instead of playing
// unseen.
TEST(CommandLineTest, WithoutADisplayTheWindowModeExitsWithOne) {
    ScratchDir dir("cli-no-display");
    // The display variables are set to empty so that those of a desktop session do not reach the
    // child and let it open a window. The dummy audio driver keeps the result independent of sound
    // hardware.
    const testing::ProcessResult r =
        RunLotmerge({"--frames", "3", "--data-dir", dir.File("data")},
                    {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("(without a display, run with --headless)"), std::string::npos) << r.err;
    // A run that had no window to play in must not leave a save behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data" / "Data" / "PlayerData.dat"));
}

}  // namespace
}  // namespace lotmerge::app
