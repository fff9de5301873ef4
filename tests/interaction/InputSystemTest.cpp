/*
 * Drives a full game world one pointer frame at a time and checks which tap entities the input
 * system leaves behind. Each test feeds a pointer state through the fixture's Frame, which routes
 * it to the canvas, advances the clock, updates the world and counts the tap-down and tap-held
 * entities. World and pointer state carry over between frames, so the order of calls within a test
 * matters. The last test adds a canvas button to show when the interface keeps a press from the
 * world.
 */
#include <gtest/gtest.h>

#include "common/GameWorld.h"

#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "interaction/InputSystem.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventSystem.h"
#include "platform/engine/Time.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::interactiontest {

using Input::TapDownData;
using Input::TapHeldData;

class InputSystemTest : public ::testing::Test {
protected:
    // Pointer state is static and outlasts a test, so it is cleared before the world is built and
    // again afterwards.
    void SetUp() override {
        log::SetConsoleEnabled(false);
        input::Pointer::Reset();
        world = testing::BuildGameWorld();
    }
    void TearDown() override {
        input::Pointer::Reset();
        canvas::EventSystem::Reset();
    }
    // One frame with this pointer state; returns (tap-down count, tap-held count) after it.
    std::pair<int, int> Frame(input::PointerFrame pointer) {
        input::Pointer::BeginFrame(pointer);
        canvas::EventSystem::Process();  // as the game routes it, before the world reads it
        engine::Time::BeginFrame(1.0f / 60.0f);
        world->Update();
        auto& em = world->EntityManager();
        // Counted after the update, so leftovers from earlier frames would show up here as extra
        // entities.
        return {em.CreateEntityQuery(ecs::QueryDesc().All<TapDownData>()).CalculateEntityCount(),
                em.CreateEntityQuery(ecs::QueryDesc().All<TapHeldData>()).CalculateEntityCount()};
    }
    std::unique_ptr<ecs::World> world;
};

TEST_F(InputSystemTest, TapEntitiesFollowThePointerFrameByFrame) {
    struct Step {
        // After the position, the flags mean pressed this frame, held down, and released this
        // frame.
        input::PointerFrame pointer;
        std::pair<int, int> expected;
    };
    const std::vector<Step> steps = {
        {{{10, 20}, true, true, false}, {1, 1}},    // press: both
        {{{10, 20}, false, true, false}, {0, 1}},   // hold: held only
        {{{10, 20}, false, true, false}, {0, 1}},   // still held: a fresh one
        {{{10, 20}, false, false, true}, {0, 0}},   // release: none
        {{{30, 40}, true, false, true}, {1, 0}},    // press and release in one frame
        {{{30, 40}, false, false, false}, {0, 0}},  // idle
    };
    // All steps run in one world. A held count that stays at 1 over two hold frames shows that the
    // old entity is replaced, not added to.
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(Frame(steps[i].pointer), steps[i].expected) << "frame " << i;
}

TEST_F(InputSystemTest, InputPosCarriesTheScreenPointAndTheInputDepth) {
    Frame({{12, 34}, true, true, false});
    TapDownData down;
    // Asserted first, so that the comparison below never runs on a default value.
    ASSERT_TRUE(world->EntityManager().TryGetSingleton(down));
    EXPECT_EQ(down.InputPos, glm::vec3(12, 34, Input::InputSystem::kDefaultInputDepth));
    TapHeldData held;
    ASSERT_TRUE(world->EntityManager().TryGetSingleton(held));
    EXPECT_EQ(held.InputPos, down.InputPos);
}

}  // namespace lotmerge::interactiontest

namespace lotmerge::interactiontest {

TEST_F(InputSystemTest, APressOnACanvasButtonMakesNoTapEntities) {
    scene::Scene ui;
    scene::SceneObject& root = ui.CreateObject("Canvas");
    root.AddComponent<canvas::RectTransform>();
    root.AddComponent<canvas::Canvas>().SetViewSize({540, 960});
    scene::SceneObject& play = ui.CreateObject("Play", &root);
    // Centred in a 540 by 960 view, the button spans x 170 to 370 and y 430 to 530. The point
    // (270, 480) is its middle, and (270, 700) lies well outside.
    play.AddComponent<canvas::RectTransform>().SetSizeDelta({200, 100});  // centred
    play.AddComponent<canvas::Image>();
    int clicks = 0;
    auto sub = play.AddComponent<canvas::Button>().AddListener([&] { ++clicks; });

    EXPECT_EQ(Frame({{270, 480}, true, true, false}), std::make_pair(0, 0)) << "press on it";
    EXPECT_EQ(Frame({{270, 480}, false, true, false}), std::make_pair(0, 0)) << "held on it";
    EXPECT_EQ(Frame({{270, 480}, false, false, true}), std::make_pair(0, 0)) << "released";
    // Press, hold and release over the button add up to exactly one click.
    EXPECT_EQ(clicks, 1);
    // Beside the button the lot gets the press as before.
    EXPECT_EQ(Frame({{270, 700}, true, true, false}), std::make_pair(1, 1));
    // This press began beside the button, so the world keeps receiving the hold even when the
    // pointer moves over it. Where the press starts decides who gets it.
    EXPECT_EQ(Frame({{270, 480}, false, true, false}), std::make_pair(0, 1)) << "dragged over it";
    Frame({{270, 480}, false, false, true});
    // Releasing over the button is not a click when the press started elsewhere, so the count is
    // still 1.
    EXPECT_EQ(clicks, 1);
}

}  // namespace lotmerge::interactiontest
