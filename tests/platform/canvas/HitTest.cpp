/*
 * Checks how a touch gets from a screen point to a button click, and when it is left to the game
 * instead. The raycast tests ask a canvas or the EventSystem for the front graphic at a point and
 * the button that owns it. The gesture tests feed frames to input::Pointer, let
 * EventSystem::Process route them, then read the pointer as the game would. The pointer, the event
 * system and the lists of buttons and canvases are reached through static calls, so the tests
 * depend on resets and on scenes taking their entries with them.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "CanvasTestSupport.h"
#include "platform/canvas/EventSystem.h"
#include "platform/input/Pointer.h"

namespace lotmerge::canvas {
namespace {

using testing::Box;
using testing::CanvasScene;

// Screen (540x960) point of a canvas point.
glm::vec2 At(float x, float y) {
    // Holds only while one canvas unit is one pixel: At(-80, 0) is (190, 480).
    return {270.0f + x, 480.0f + y};
}

TEST(CanvasRaycastTest, TheTopmostTargetWinsAndGroupsDecideWhatBlocks) {
    CanvasScene s;
    // Added first and stretched over the canvas, so it lies below the panel and catches what the
    // panel lets through.
    Image& lot = s.AddImage("Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& panel = s.Add("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
    auto& group = panel.AddComponent<CanvasGroup>();
    Button& play =
        s.AddButton("Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}}, &panel);
    // A label on the button: not a target itself, so touches on it reach the button.
    auto& label = s.Add("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &play.Object());
    label.AddComponent<Text>();
    // A raycast-target icon inside the button also belongs to it.
    Image& icon =
        s.AddImage("Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {30, 30}}, &play.Object());

    Hit hit = s.canvas->Raycast(At(0, 0));
    EXPECT_EQ(hit.graphic, play.TargetGraphic());
    EXPECT_EQ(hit.button, &play);
    // The button starts at x -100 and the icon 10 further in with a width of 30, so the icon
    // covers -90 to -60.
    hit = s.canvas->Raycast(At(-80, 0));  // on the icon
    EXPECT_EQ(hit.graphic, &icon);
    EXPECT_EQ(hit.button, &play);
    // The 300-high panel ends at y 150.
    hit = s.canvas->Raycast(At(0, 200));  // outside the panel: the backdrop
    EXPECT_EQ(hit.graphic, &lot);
    EXPECT_EQ(hit.button, nullptr);

    // A group that lets touches through hands them to what lies below it.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(s.canvas->Raycast(At(0, 0)).graphic, &lot);
    // A group that is not interactable still blocks, but its button takes no press.
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    EXPECT_EQ(s.canvas->Raycast(At(0, 0)).button, &play);
    EXPECT_FALSE(play.IsInteractableNow());
    // Inactive objects and raycast-off graphics are not hit.
    play.Object().SetActive(false);
    EXPECT_EQ(s.canvas->Raycast(At(0, 0)).graphic, &lot);
    lot.SetRaycastTarget(false);
    EXPECT_FALSE(s.canvas->Raycast(At(0, 0)));
}

TEST(ButtonRegistryTest, OnlyShownButtonsAreListedAndFoundByName) {
    CanvasScene s;
    auto& panel = s.Add("Panel", {});
    Button& play = s.AddButton("Play", {}, &panel);
    // Sits outside the panel, so hiding the panel must leave it listed.
    Button& quit = s.AddButton("Quit", {});
    const Button* quitPtr = &quit;  // compared only, never read once destroyed
    // Compares addresses without reading through them, so it can be asked about a button that is
    // already destroyed.
    const auto listed = [](const Button* b) {
        const auto& all = Button::Enabled();
        return std::find(all.begin(), all.end(), b) != all.end();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool playListed, playFound, quitListed;
    };
    // The steps build on each other and must run in this order: each one starts from the state the
    // last one left. Being listed depends on being shown, while being found by name also needs the
    // button to be interactable.
    const Step steps[] = {
        {"both shown", [] {}, true, true, true},
        {"not interactable: listed, not found", [&] { play.SetInteractable(false); }, true, false,
         true},
        {"interactable again", [&] { play.SetInteractable(true); }, true, true, true},
        {"its parent hidden", [&] { panel.SetActive(false); }, false, false, true},
        {"shown again", [&] { panel.SetActive(true); }, true, true, true},
        {"the other one destroyed", [&] { s.scene.DestroyImmediate(quit.Object()); }, true, true,
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(listed(&play), step.playListed);
        EXPECT_EQ(Button::AnyInteractableNamed("Play"), step.playFound);
        EXPECT_EQ(listed(quitPtr), step.quitListed);
    }
    EXPECT_FALSE(Button::AnyInteractableNamed("Quit"));
}

TEST(CanvasOrderTest, TheFrontCanvasTakesTheTouchBySortOrderThenByAge) {
    struct Case {
        const char* what;
        int firstSort, secondSort;
        bool toggleFirst;   // switch the first canvas off and on again
        int expectedFront;  // 0 or 1
    };
    // Sort order is compared first, so 5 beats 0 although that canvas is older. On a tie the later
    // canvas wins, and age means creation: switching the first one off and on does not bring it
    // forward.
    const Case cases[] = {
        {"same order: the later one", 0, 0, false, 1},
        {"same order, the first switched off and on: still the later one", 0, 0, true, 1},
        {"higher sort order wins", 5, 0, false, 0},
        {"higher sort order of the later one", -1, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both scenes end with the loop pass and must take their canvases off the shared list, or
        // the count of two below would fail from the second case on.
        CanvasScene first, second;
        first.canvas->SetSortOrder(c.firstSort);
        second.canvas->SetSortOrder(c.secondSort);
        Image* images[2] = {&first.AddImage("A", {}), &second.AddImage("B", {})};
        if (c.toggleFirst) {
            first.root->SetActive(false);
            first.root->SetActive(true);
        }
        EXPECT_EQ(EventSystem::RaycastAll(At(0, 0)).graphic, images[c.expectedFront]);
        const auto all = Canvas::AllCanvases();
        ASSERT_EQ(all.size(), 2u);
        // The list runs from front to back, the same order the raycast follows.
        EXPECT_EQ(all[0], c.expectedFront == 0 ? first.canvas : second.canvas);
    }
}

// Gives each test one 200x80 button in the middle of the view and a click counter. Pointer and
// EventSystem keep static state, so both are reset before and after a test; a press left open
// would otherwise leak into the next one.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        input::Pointer::Reset();
        EventSystem::Reset();
        play = &s.AddButton("Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}});
        clicks = play->AddListener([this] { ++count; });
    }
    void TearDown() override {
        input::Pointer::Reset();
        EventSystem::Reset();
    }
    // One frame: feed the pointer, route it, and say what the game reads.
    struct GameSees {
        bool pressed, held, released;
    };
    // The order matters: BeginFrame stores the raw input, Process may claim it for the canvas, and
    // only then do the reads show what is left for the game.
    GameSees Frame(glm::vec2 at, bool pressed, bool held, bool released) {
        input::Pointer::BeginFrame({at, pressed, held, released});
        EventSystem::Process();
        return {input::Pointer::PressedThisFrame(), input::Pointer::Held(),
                input::Pointer::ReleasedThisFrame()};
    }

    CanvasScene s;
    Button* play = nullptr;
    // Declared after the scene, so it is destroyed before the scene and its button.
    rx::DisposablePtr clicks;
    int count = 0;
};

TEST_F(EventSystemTest, APressOnAButtonIsTheCanvasesAndNeverReachesTheGame) {
    GameSees seen = Frame(At(0, 0), true, true, false);
    EXPECT_FALSE(seen.pressed || seen.held);
    EXPECT_TRUE(play->IsPressed());
    seen = Frame(At(5, 5), false, true, false);
    EXPECT_FALSE(seen.held);
    seen = Frame(At(5, 5), false, false, true);
    EXPECT_FALSE(seen.released);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(play->IsPressed());
    // The next gesture, off the canvas, is the game's again.
    seen = Frame(At(0, 300), true, true, false);
    EXPECT_TRUE(seen.pressed && seen.held);
    Frame(At(0, 300), false, false, true);
    EXPECT_EQ(count, 1);
}

TEST_F(EventSystemTest, OnlyAPressThatStartsAndEndsOnTheButtonClicksIt) {
    struct Case {
        const char* what;
        glm::vec2 down, up;
        bool interactable;
        int clicks;
    };
    // Both ends of the gesture have to be on the button. Its height spans y -40 to 40, so a press
    // or a release at 200 misses it and counts no click.
    const Case cases[] = {
        {"tap on it", At(0, 0), At(0, 0), true, 1},
        {"slid off before release", At(0, 0), At(0, 200), true, 0},
        {"started elsewhere, released on it", At(0, 200), At(0, 0), true, 0},
        {"not interactable", At(0, 0), At(0, 0), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        count = 0;
        play->SetInteractable(c.interactable);
        Frame(c.down, true, true, false);
        Frame(c.up, false, true, false);
        Frame(c.up, false, false, true);
        // An idle frame separates this gesture from the next case.
        Frame(c.up, false, false, false);
        EXPECT_EQ(count, c.clicks);
    }
    // A press and release inside one frame is a tap.
    count = 0;
    play->SetInteractable(true);
    // Pressed and released are both set while held is already false, so the click cannot depend on
    // seeing a held frame.
    Frame(At(0, 0), true, false, true);
    EXPECT_EQ(count, 1);
}

TEST_F(EventSystemTest, APressNearTheEdgeStaysPressedThoughThePressedLookShrinksTheButton) {
    // The button spans x -100..100; its pressed look (0.95) draws it -95..95.
    const glm::vec2 edge = At(98, 0);
    Frame(edge, true, true, false);
    DrawList list;
    // Building the list between frames applies the shrunken look before the next Process, so a
    // press tested against the drawn size would be lost by the second pass.
    for (int i = 0; i < 3; ++i) {
        Frame(edge, false, true, false);
        s.canvas->BuildDrawList(list);
        EXPECT_TRUE(play->IsPressed()) << "frame " << i;
    }
    // Vertex 0 is the lower-left corner: half the width, 100, times 0.95 is 95 left of the centre.
    EXPECT_NEAR(list.vertices[0].position.x, 270.0f - 95.0f, 1e-3f) << "drawn pressed";
    Frame(edge, false, false, true);
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace lotmerge::canvas
