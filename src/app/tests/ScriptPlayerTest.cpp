/*
 * Checks how scripted input reaches the game by parsing short scripts, feeding them to a player
 * frame by frame and reading the result back from the pointer or the button callback. The pointer
 * and the callback are handed to the player, so the tests look at those rather than at the
 * player's internals. Screen size and console logging are process-wide, so a test that changes
 * them puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script/ScriptPlayer.h"
#include "platform/input/Screen.h"
#include "platform/log/Log.h"

namespace lotmerge::app {
namespace {

struct FrameState {
    bool pressed, held, released;
    glm::vec2 position;
};

// Runs the script from frame 0 and returns one entry per frame, including frames without events,
// so an index in the result is a frame number.
std::vector<FrameState> Play(const std::string& text, int frames,
                             ScriptPlayer::ButtonPresser press = {}) {
    input::PointerEvents pointer;
    ScriptPlayer player(ParsePointerScript(text, "t.script", {540, 960}), pointer,
                        std::move(press));
    std::vector<FrameState> out;
    for (int f = 0; f < frames; ++f) {
        // Feeding must come before TakeFrame, or each event would show up one frame late.
        player.Feed(f);
        const input::PointerFrame frame = pointer.TakeFrame();
        out.push_back({frame.pressed, frame.held, frame.released, frame.position});
    }
    return out;
}

TEST(ScriptPlayerTest, EventsReachThePointerInTheirFrame) {
    const auto frames = Play("1 press 10 20\n3 move 30 40\n4 release 50 60\n6 tap 7 8\n", 8);
    // Pressed and released last a single frame, while held and position carry over: frame 2 has no
    // event yet stays held at (10, 20). The tap in frame 6 is pressed and released at once, so
    // held is false there.
    const std::vector<FrameState> want = {
        {false, false, false, {0, 0}},  {true, true, false, {10, 20}},
        {false, true, false, {10, 20}}, {false, true, false, {30, 40}},
        {false, false, true, {50, 60}}, {false, false, false, {50, 60}},
        {true, false, true, {7, 8}},    {false, false, false, {7, 8}}};
    ASSERT_EQ(frames.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].pressed, want[i].pressed);
        EXPECT_EQ(frames[i].held, want[i].held);
        EXPECT_EQ(frames[i].released, want[i].released);
        EXPECT_EQ(frames[i].position, want[i].position);
    }
}

TEST(ScriptPlayerTest, AFrameThatWasSkippedStillDeliversItsEvents) {
    input::PointerEvents pointer;
    ScriptPlayer player(ParsePointerScript("2 press 1 1\n3 move 2 2\n", "t", {540, 960}), pointer,
                        {});
    // The first call already passes frames 2 and 3, so both events land in one pointer frame: the
    // press is kept and the later move decides the position.
    player.Feed(5);
    EXPECT_TRUE(player.Finished());
    const input::PointerFrame f = pointer.TakeFrame();
    EXPECT_TRUE(f.pressed);
    EXPECT_EQ(f.position, glm::vec2(2, 2));
}

TEST(ScriptPlayerTest, ButtonsGoToThePresserAndMissesAreLoggedErrors) {
    std::vector<std::string> pressed;
    log::SetConsoleEnabled(false);
    log::CaptureSink sink;
    input::PointerEvents pointer;
    ScriptPlayer player(
        ParsePointerScript("0 button Play\n1 button Nope\n", "t.script", {540, 960}), pointer,
        [&](const std::string& name) {
            pressed.push_back(name);
            return name == "Play";
        });
    // Delivers the buttons of frames 0 and 1 together, in script order.
    player.Feed(1);
    log::SetConsoleEnabled(true);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Play", "Nope"}));
    EXPECT_EQ(player.MissedButtons(), 1u);
    EXPECT_TRUE(sink.Contains(log::Level::Error, "t.script:2: no button named 'Nope'"));
}

TEST(ScriptPlayerTest, PositionsFollowTheScreenWhenItIsNotTheDefaultSize) {
    // Twice the 540 by 960 reference size on both axes, so the scripted point (540, 960) must
    // arrive as (1080, 1920).
    input::Screen::SetSize({1080, 1920});
    input::PointerEvents pointer;
    ScriptPlayer player(ParsePointerScript("0 press 540 960\n", "t", {540, 960}), pointer, {});
    player.Feed(0);
    input::Screen::Reset();
    EXPECT_EQ(pointer.Position(), glm::vec2(1080, 1920));
}

}  // namespace
}  // namespace lotmerge::app
