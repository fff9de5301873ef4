/*
 * Tests how pointer events become per-frame button state. PointerEvents gathers presses, moves and
 * releases until TakeFrame hands them over as one PointerFrame; that call spends the edges, while
 * the down state and position survive it. Pointer serves the current frame through static queries
 * and Screen serves the screen size. Both keep static state, so their tests end with Reset to
 * leave nothing for later tests.
 */
#include <gtest/gtest.h>

#include "platform/input/Pointer.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/Screen.h"

namespace lotmerge::input {
namespace {

struct Expect {
    bool pressed, held, released;
};

// The label goes into the scoped trace, so a failed flag names the step it belongs to.
void ExpectFrame(const PointerFrame& f, Expect e, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(f.pressed, e.pressed);
    EXPECT_EQ(f.held, e.held);
    EXPECT_EQ(f.released, e.released);
}

TEST(PointerEventsTest, EdgesLastOneFrameWhileDownStateAndPositionCarryOver) {
    PointerEvents events;
    ExpectFrame(events.TakeFrame(), {false, false, false}, "nothing happened");

    events.Press({10, 20});
    ExpectFrame(events.TakeFrame(), {true, true, false}, "frame of the press");
    const PointerFrame still = events.TakeFrame();
    ExpectFrame(still, {false, true, false}, "held still");
    EXPECT_EQ(still.position, glm::vec2(10, 20));

    events.Move({30, 40});
    // The release carries its own position, which replaces the {30, 40} of the move before it in
    // the same frame.
    events.Release({35, 45});
    const PointerFrame up = events.TakeFrame();
    ExpectFrame(up, {false, false, true}, "frame of the release");
    EXPECT_EQ(up.position, glm::vec2(35, 45));
    ExpectFrame(events.TakeFrame(), {false, false, false}, "after the release");
}

TEST(PointerEventsTest, PressAndReleaseInsideOneFrameIsAPressWithoutHold) {
    PointerEvents events;
    events.Press({1, 1});
    events.Release({2, 2});
    ExpectFrame(events.TakeFrame(), {true, false, true}, "tap");

    // Release, then press again in one frame: down at the end, both edges seen.
    events.Press({3, 3});
    // Spends the first press, so the pressed edge checked below can come only from the press at
    // {4, 4}.
    events.TakeFrame();
    events.Release({3, 3});
    events.Press({4, 4});
    ExpectFrame(events.TakeFrame(), {true, true, true}, "re-press");
}

TEST(PointerEventsTest, RepeatedPressOrReleaseIsNotANewEdge) {
    PointerEvents events;
    events.Release({5, 5});
    ExpectFrame(events.TakeFrame(), {false, false, false}, "release while up");
    events.Press({1, 1});
    events.TakeFrame();
    // A press while already down gives no edge, yet its position is still taken over.
    events.Press({7, 8});
    const PointerFrame f = events.TakeFrame();
    ExpectFrame(f, {false, true, false}, "press while down");
    EXPECT_EQ(f.position, glm::vec2(7, 8));
}

TEST(PointerTest, ResetInputAxesHidesTheButtonForTheRestOfTheFrameOnly) {
    Pointer::Reset();
    Pointer::BeginFrame({{100, 200}, true, true, false});
    EXPECT_TRUE(Pointer::PressedThisFrame());
    EXPECT_TRUE(Pointer::Held());
    Pointer::ResetInputAxes();
    EXPECT_FALSE(Pointer::PressedThisFrame());
    EXPECT_FALSE(Pointer::Held());
    EXPECT_FALSE(Pointer::ReleasedThisFrame());
    EXPECT_EQ(Pointer::Position(), glm::vec2(100, 200));

    Pointer::BeginFrame({{100, 200}, false, true, false});
    EXPECT_TRUE(Pointer::Held());
    Pointer::Reset();
    EXPECT_FALSE(Pointer::Held());
}

TEST(ScreenTest, SizeStaysAtLeastOnePixel) {
    // Each axis is clamped on its own: 0 and -5 both become 1.
    Screen::SetSize({0, -5});
    EXPECT_EQ(Screen::Size(), glm::ivec2(1, 1));
    Screen::SetSize({1080, 1920});
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    Screen::Reset();
    EXPECT_EQ(Screen::Size(), Screen::kDefaultSize);
}

}  // namespace
}  // namespace lotmerge::input
