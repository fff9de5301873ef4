/*
 * Checks the marker that follows a held touch. The tests stand in for input by giving an entity
 * TapHeldData, update the system by hand and read the marker's position and active state.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/Screen.h"
#include "ui/ShowTapPositionSystem.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

class TapMarker : public UiWorld {
protected:
    // The screen size is static and would otherwise carry over into later tests.
    ~TapMarker() override { input::Screen::Reset(); }
    void Playback() {
        world.GetOrCreateSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>().Update();
    }
    scene::SceneObject& MakeMarker() {
        scene::SceneObject& m = Make(ShippedLayout("tap_marker.json"));
        // Without this playback the system would not yet find the marker's entity.
        Playback();
        return m;
    }
    void Held(bool held, glm::vec3 at = {}) {
        ecs::EntityManager& em = world.EntityManager();
        // Repeated calls reuse one tap entity and hand it the new position; releasing destroys it.
        if (held && !em.Exists(tap)) tap = em.CreateEntity();
        if (held) em.AddComponent(tap, Input::TapHeldData{at, {}});
        if (!held && em.Exists(tap)) em.DestroyEntity(tap);
    }
    UI::Widgets::ShowTapPositionSystem& System() {
        return world.GetOrCreateSystem<UI::Widgets::ShowTapPositionSystem>();
    }
    ecs::Entity tap;
};

TEST_F(TapMarker, FollowsTheHeldTouchInCanvasUnitsAndHidesTheFrameItEnds) {
    scene::SceneObject& m = MakeMarker();
    scene::SceneObject* marker = m.Find("Marker");
    auto& rect = *marker->GetComponent<canvas::RectTransform>();
    EXPECT_FALSE(marker->ActiveSelf());
    struct Case {
        glm::ivec2 screen;
        glm::vec3 at;
        glm::vec2 expected;
    };
    // The canvas is 540 x 960 units whatever the screen's pixels are.
    const Case cases[] = {{{540, 960}, {270, 480, 0}, {0, 0}},
                          {{540, 960}, {0, 0, 0}, {-270, -480}},
                          {{1080, 1920}, {1080, 1440, 0}, {270, 240}}};
    for (const Case& c : cases) {
        // Third case: 1080 pixels over 540 units is a scale of 2, so (1080, 1440) becomes (540,
        // 720), and less the centre (270, 480) it is (270, 240).
        input::Screen::SetSize(c.screen);
        Held(true, c.at);
        System().Update();
        EXPECT_TRUE(marker->ActiveSelf());
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, c.expected.y);
    }
    Held(false);
    System().Update();
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(TapMarker, WithoutAMarkerTheSystemDoesNotRun) {
    // A touch is held from the start, so only the marker decides the result.
    Held(true, {10, 10, 0});
    EXPECT_FALSE(System().ShouldRunSystem());
    MakeMarker();
    EXPECT_TRUE(System().ShouldRunSystem());
}

}  // namespace
}  // namespace lotmerge::uitest
