/*
 * Turns the arguments into RunOptions in two passes. CLI11 first parses the flags and checks
 * single values; then the code tests what needs more than one option or knowledge of the game,
 * such as channel names, the content folder and the screenshot's frame. Values whose absence
 * matters are parsed into locals and copied over only when their flag was given. The first problem
 * found ends the parse through Fail, and the pointer script is loaded last, after the cheaper
 * checks have passed.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include "app/report/HubEventCounter.h"
#include "platform/input/Screen.h"
#include "root/ContentLocation.h"

namespace lotmerge::app {

namespace {

// Parser and script messages may span lines, while the caller is promised one. "a\nb\n" becomes "a
// b": breaks turn into spaces and those at the end are dropped.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// An output file needs an existing folder; say so now rather than after the whole run.
std::string CheckOutputPath(const std::string& flag, const std::string& path) {
    // An empty path means the flag was not given, which is no problem.
    if (path.empty()) return {};
    namespace fs = std::filesystem;
    // The overloads taking an error code report a path that cannot be examined as "not a folder"
    // instead of throwing out of the parse.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return fmt::format("{} {}: is a folder", flag, path);
    // A bare file name has an empty parent and goes to the current folder, so there is nothing to
    // look up.
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return fmt::format("{} {}: the folder {} does not exist", flag, path, parent.string());
    return {};
}

// Builds a fresh result, so the options read before the error do not reach the caller, only the
// message and status 2.
ParsedCommandLine Fail(std::string message) {
    ParsedCommandLine out;
    out.run = false;
    out.exitStatus = 2;
    out.error = OneLine(std::move(message));
    return out;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    RunOptions& o = parsed.options;
    std::string scriptPath;
    int frames = 0;
    int atFrame = 0;

    CLI::App cli{"lotmerge: park cars, merge them, build the lot"};
    cli.add_flag("--headless", o.headless, "run without a window, as fast as possible");
    cli.add_option("--data-dir", o.dataDir, "folder of the save file");
    cli.add_option("--content", o.contentDir, "folder of the game content")
        ->check(CLI::ExistingDirectory);
    // Kept as text because the strict check of the number is made by hand after the parse.
    std::string seedText;
    // The option handles are kept for their count(), which tells a flag that was given from one
    // left at its default: `--frames 0` is not the same as no --frames.
    auto* seedOpt = cli.add_option("--seed", seedText, "seed of the random generator");
    auto* framesOpt = cli.add_option("--frames", frames, "frames to run (headless default 600)")
                          ->check(CLI::Range(0, kMaxScriptFrame));
    std::int32_t level = 0;
    auto* levelOpt = cli.add_option(
        "--level", level, "start on this level of the level list (from 0) with a fresh day");
    cli.add_option("--script", scriptPath, "play timed pointer actions from this file")
        ->check(CLI::ExistingFile);
    cli.add_flag("--autostart", o.autostart, "start play without a person");
    cli.add_flag("--bot", o.bot,
                 "an automatic player: merges equal cars and buildings, buys what it can afford");
    auto* shotOpt =
        cli.add_option("--screenshot", o.screenshotPath, "write a PNG of one frame to this file");
    auto* atOpt = cli.add_option("--at-frame", atFrame, "frame of the screenshot (from 0)")
                      ->check(CLI::Range(0, kMaxScriptFrame));
    atOpt->needs(shotOpt);
    cli.add_option("--report", o.reportPath, "write a JSON summary of the run to this file");
    std::string until;
    auto* untilOpt = cli.add_option("--until", until,
                                    "end the run once this hub channel was raised (CHANNEL[:N])");
    auto* thenOpt = cli.add_option("--then-frames", o.thenFrames,
                                   "frames to run on after --until's channel was raised")
                        ->check(CLI::Range(0, kMaxScriptFrame));
    thenOpt->needs(untilOpt);
    cli.add_option("--checksums", o.checksumsPath,
                   "headless: write a checksum of the world after every frame to this file");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CLI11 derives its help request from ParseError, so this handler has to stand before the
        // general one, or --help would be reported as a mistake.
        parsed.run = false;
        parsed.exitStatus = cli.exit(e, std::cout, std::cerr);
        return parsed;
    } catch (const CLI::ParseError& e) {
        return Fail(fmt::format("{} (see --help)", e.what()));
    }

    if (seedOpt->count() > 0) {
        // Strictly a whole number that fits: a sign or an overflow is refused, not wrapped
        // or clamped into some other seed.
        const char* end = seedText.data() + seedText.size();
        // from_chars stops at the first character it cannot use: for "12x" it reads 12 without an
        // error, and only the comparison of `stop` with `end` refuses the rest.
        const auto [stop, ec] = std::from_chars(seedText.data(), end, o.seed);
        if (seedText.empty() || ec != std::errc() || stop != end)
            return Fail(fmt::format("--seed {}: not a whole number from 0 to {}", seedText,
                                    std::numeric_limits<std::uint64_t>::max()));
    }
    // Without --content the folder is looked for from the executable's place. When that fails too,
    // the message lists each candidate, so the user can see where the content was expected.
    if (o.contentDir.empty()) {
        const std::filesystem::path executable = Game::ExecutablePath(argc > 0 ? argv[0] : "");
        o.contentDir = Game::FindContentFolder(executable).string();
        if (o.contentDir.empty()) {
            std::string looked;
            for (const auto& candidate : Game::ContentCandidates(executable))
                looked += (looked.empty() ? "" : ", ") + candidate.string();
            return Fail(
                fmt::format("the game's content is not in {}: name its folder with "
                            "--content DIR",
                            looked));
        }
    }
    if (untilOpt->count() > 0) {
        // "DayComplete:3" splits at index 11 into the channel and the count 3. Without a colon
        // find gives npos, substr keeps the whole text, and untilCount stays at its default.
        const std::size_t colon = until.find(':');
        o.untilChannel = until.substr(0, colon);
        if (!HubEventCounter::IsChannel(o.untilChannel))
            return Fail(fmt::format("--until {}: no hub channel is called '{}' (channels: {})",
                                    until, o.untilChannel,
                                    fmt::join(HubEventCounter::Names(), ", ")));
        if (colon != std::string::npos) {
            const std::string count = until.substr(colon + 1);
            const char* end = count.data() + count.size();
            const auto [stop, ec] = std::from_chars(count.data(), end, o.untilCount);
            // Zero is refused along with an empty, overlong or partly numeric count, since a
            // channel raised zero times would be no condition to wait for.
            if (count.empty() || ec != std::errc() || stop != end || o.untilCount == 0)
                return Fail(
                    fmt::format("--until {}: the count after ':' must be a whole number "
                                "from 1",
                                until));
        }
    }
    // Stored before the checks below, which ask FrameLimit() and must see the number of frames the
    // user gave.
    if (framesOpt->count() > 0) o.frames = frames;
    if (levelOpt->count() > 0) o.level = level;
    if (atOpt->count() > 0) o.screenshotFrame = atFrame;
    // Frames are numbered from 0: a run of 100 frames accepts 0 to 99 and refuses 100. A run
    // without a limit has no upper bound to test against.
    if (const auto limit = o.FrameLimit();
        limit && o.screenshotFrame && *o.screenshotFrame >= *limit)
        return Fail(fmt::format("--at-frame {} is not inside the run's {} frames (0..{})",
                                *o.screenshotFrame, *limit, *limit - 1));
    // With neither a frame nor a limit there is no frame known beforehand that could be the
    // picture.
    if (!o.screenshotPath.empty() && !o.screenshotFrame && !o.FrameLimit())
        return Fail("--screenshot in a window needs --at-frame or --frames");
    // An absent limit compares unequal to 0, so only a run of exactly zero frames is refused here.
    if (!o.screenshotPath.empty() && o.FrameLimit() == 0)
        return Fail("--screenshot needs at least one frame");
    if (!o.checksumsPath.empty() && !o.headless)
        return Fail("--checksums needs --headless: only its frames have a fixed length");
    for (const auto& [flag, path] :
         {std::pair{"--report", o.reportPath}, std::pair{"--screenshot", o.screenshotPath},
          std::pair{"--checksums", o.checksumsPath}})
        if (std::string problem = CheckOutputPath(flag, path); !problem.empty())
            return Fail(problem);

    if (!scriptPath.empty()) {
        try {
            // Positions in the script are read against the default screen size, not against the
            // size a window may have later.
            o.script = LoadPointerScript(scriptPath, input::Screen::kDefaultSize);
        } catch (const ScriptError& e) {
            return Fail(e.what());
        }
    }
    return parsed;
}

}  // namespace lotmerge::app
