/*
 * Runs pointer scripts through the parser and compares the timed press, move, release and button
 * events, or the error text, with tables. Good and bad scripts have a table and a loop of their
 * own. A fault in a script arrives as a thrown ScriptError, so a bad line yields no partial
 * script. The last test goes through the file loader instead, in a temporary directory that it
 * fills and removes itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/script/PointerScript.h"

namespace lotmerge::app {
namespace {

using Kind = ScriptEvent::Kind;
// The parser checks positions against this size with both ends allowed: 540 960 is a good position
// below, while x 541 is refused.
constexpr glm::ivec2 kScreen{540, 960};

// The name given here becomes the start of the error texts, "run.script:LINE:". No such file has
// to exist, since the text is passed in directly.
PointerScript Parse(const std::string& text) {
    return ParsePointerScript(text, "run.script", kScreen);
}

struct Good {
    const char* text;
    std::vector<ScriptEvent> events;  // line is checked too
};

TEST(PointerScriptTest, GoodLinesBecomeTheirEvents) {
    // An event lists frame, kind, position, button name and source line, counted from 1. A tap
    // becomes a press and a release in one frame. A drag over N frames becomes a press, N moves
    // and a release: from (100, 200) to (400, 500) in 3 frames, each move adds (100, 100) on
    // frames 11, 12 and 13, and the release shares frame 13 with the last move.
    const std::vector<Good> cases = {
        {"", {}},
        {"# only a comment\n\n   \t\n", {}},
        {"0 press 270 480", {{0, Kind::Press, {270, 480}, "", 1}}},
        {"5 move 0 0   # corner", {{5, Kind::Move, {0, 0}, "", 1}}},
        {"7\trelease\t540 960\r\n", {{7, Kind::Release, {540, 960}, "", 1}}},
        {"3 tap 10.5 20.25",
         {{3, Kind::Press, {10.5f, 20.25f}, "", 1}, {3, Kind::Release, {10.5f, 20.25f}, "", 1}}},
        {"1 button Play", {{1, Kind::Button, {}, "Play", 1}}},
        {"0 press 1 1\n0 release 2 2\n4 press 3 3",
         {{0, Kind::Press, {1, 1}, "", 1},
          {0, Kind::Release, {2, 2}, "", 2},
          {4, Kind::Press, {3, 3}, "", 3}}},
        {"10 drag 100 200 400 500 3",
         {{10, Kind::Press, {100, 200}, "", 1},
          {11, Kind::Move, {200, 300}, "", 1},
          {12, Kind::Move, {300, 400}, "", 1},
          {13, Kind::Move, {400, 500}, "", 1},
          {13, Kind::Release, {400, 500}, "", 1}}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text);
        const PointerScript script = Parse(c.text);
        // Must stop the test on a mismatch: the loop below indexes the parsed events by the
        // expected count and would read past the end of a shorter list.
        ASSERT_EQ(script.events.size(), c.events.size());
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const ScriptEvent& got = script.events[i];
            const ScriptEvent& want = c.events[i];
            EXPECT_EQ(got.frame, want.frame) << i;
            EXPECT_EQ(got.kind, want.kind) << i;
            EXPECT_FLOAT_EQ(got.position.x, want.position.x) << i;
            EXPECT_FLOAT_EQ(got.position.y, want.position.y) << i;
            EXPECT_EQ(got.button, want.button) << i;
            EXPECT_EQ(got.line, want.line) << i;
        }
    }
}

TEST(PointerScriptTest, LinesDuringADragHappenInFrameOrder) {
    // The tap at frame 12 falls inside the drag (frames 10..14) and plays between its moves.
    const PointerScript script = Parse("10 drag 0 0 40 0 4\n12 button Pause\n");
    std::vector<std::pair<int, Kind>> order;
    for (const ScriptEvent& e : script.events)
        order.emplace_back(e.frame, e.kind);
    // Frame 12 has an event from both lines. The drag's move comes first because its line does, so
    // ties keep the order of the script.
    const std::vector<std::pair<int, Kind>> want = {
        {10, Kind::Press}, {11, Kind::Move}, {12, Kind::Move},   {12, Kind::Button},
        {13, Kind::Move},  {14, Kind::Move}, {14, Kind::Release}};
    EXPECT_EQ(order, want);
    // The end of the drag, 10 + 4, counts here, not the frame that starts the last line.
    EXPECT_EQ(script.LastFrame(), 14);
}

struct Bad {
    const char* text;
    const char* message;  // the whole what(), file and line included
};

TEST(PointerScriptTest, BadLinesNameTheFileTheLineAndTheFault) {
    const std::vector<Bad> cases = {
        {"0 prss 1 1",
         "run.script:1: unknown action 'prss' (expected press, move, release, tap, "
         "drag or button)"},
        {"\n\nx press 1 1", "run.script:3: 'x' is not a frame number (a whole number from 0)"},
        {"-1 press 1 1", "run.script:1: '-1' is not a frame number (a whole number from 0)"},
        {"1.5 press 1 1", "run.script:1: '1.5' is not a frame number (a whole number from 0)"},
        {"999999999999999999999 tap 1 1",
         "run.script:1: 999999999999999999999 is too large (at most 100000000)"},
        {"100000001 tap 1 1", "run.script:1: 100000001 is too large (at most 100000000)"},
        {"4", "run.script:1: an action must follow the frame number"},
        {"5 tap 1 1\n4 tap 1 1", "run.script:2: frame 4 is before the previous line's frame 5"},
        {"0 press 1", "run.script:1: press takes a position: X Y (got 1 argument)"},
        {"0 move 1 2 3", "run.script:1: move takes a position: X Y (got 3 arguments)"},
        {"0 press abc 2", "run.script:1: 'abc' is not a number"},
        {"0 press 1 nan", "run.script:1: 'nan' is not a number"},
        {"0 press 1 2x", "run.script:1: '2x' is not a number"},
        {"0 press 541 2", "run.script:1: x 541 is outside the screen (0..540)"},
        {"0 release 5 -1", "run.script:1: y -1 is outside the screen (0..960)"},
        {"0 drag 1 1 2 2",
         "run.script:1: drag takes two positions and a frame count: X1 Y1 X2 Y2 N (got 4 "
         "arguments)"},
        {"0 drag 1 1 2 2 0", "run.script:1: drag needs a frame count of at least 1"},
        {"99999999 drag 1 1 2 2 5", "run.script:1: drag ends after frame 100000000"},
        // A few bytes may not ask for gigabytes of events.
        {"0 drag 1 1 2 2 99999999",
         "run.script:1: the script asks for more than 1000000 pointer events"},
        {"0 drag 1 1 2 2 600000\n1 tap 3 3\n2 drag 1 1 2 2 600000",
         "run.script:3: the script asks for more than 1000000 pointer events"},
        {"0 button", "run.script:1: button takes one name without spaces (got 0 words)"},
        {"0 button Play Now", "run.script:1: button takes one name without spaces (got 2 words)"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Parse(c.text);
            // Reached when the parser accepts the bad line; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            // The whole text is compared, so rewording a message in the parser means changing the
            // table too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PointerScriptTest, UnreadableFilesAreScriptErrors) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("lotmerge-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // A missing file and a directory give the same exception type as a bad line, so a caller needs
    // one handler.
    EXPECT_THROW(LoadPointerScript(dir / "missing.script", kScreen), ScriptError);
    EXPECT_THROW(LoadPointerScript(dir, kScreen), ScriptError);
    // Refused at once, not read until a writer comes.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Opening a FIFO to read normally blocks until a writer opens it, so a loader that simply
    // opened the path would hang here instead of failing.
    try {
        LoadPointerScript(dir / "pipe", kScreen);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a regular file (it is a FIFO)"),
                  std::string::npos)
            << e.what();
    }

    const auto file = dir / "ok.script";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the loader opens it.
    std::ofstream(file) << "2 tap 5 5\n3 bogus\n";
    try {
        LoadPointerScript(file, kScreen);
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":2: unknown action 'bogus'", 0), 0u)
            << e.what();
    }
    // Takes the FIFO away too; mkfifo fails on a name that exists, so a leftover directory would
    // break a later run with the same seed.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lotmerge::app
