#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "feedback/MaterialBlockLookup.h"
#include "interaction/HeldObjectLookSystem.h"
#include "interaction/InteractionWorld.h"

namespace lotmerge::interactiontest {

using Look = Merging::HeldObjectLookSystem;

namespace {

std::vector<std::string> LookSystems() {
    std::vector<std::string> systems = InteractionSystems();
    systems.push_back("Merging.HeldObjectLookSystem");
    return systems;
}

// The shared content with a drawn box in every car model, so the look has renderers to change.
Content::MemorySource LookContent() {
    Content::MemorySource source = InteractionContent();
    for (const char* name : {"car_model", "car_model_b"})
        source.Set(std::string("templates/") + name + ".json",
                   std::string(R"({"name": ")") + name + R"(", "components": [
  {"type": "EntityModel"},
  {"type": "Renderer", "fields": {"primitives": [{"shape": "box", "size": [1, 1, 2]}]}}]})");
    return source;
}

render::Renderer& RendererOf(Cars::Car& car) {
    auto* r = car.Model()->Object().GetComponent<render::Renderer>();
    EXPECT_NE(r, nullptr);
    return *r;
}

// The highlight's strength on the car's model as the frame's flush left it (0 when none).
float HighlightOf(render::Renderer& r) {
    Visuals::MaterialBlockLookup::Flush();
    const render::Color* c = r.PropertyBlock().GetColor(render::kHighlightProperty);
    return c ? c->a : 0.0f;
}

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << " " << a.y << " " << a.z;
}

}  // namespace

TEST(HeldLookCurves, EaseAndGlowFollowTheirEnds) {
    const glm::vec3 from(2, -1, 4);
    struct Case {
        float elapsed, seconds;
        glm::vec3 expected;
    };
    for (const Case& c : {Case{0.0f, 0.25f, from}, Case{-0.1f, 0.25f, from},
                          Case{0.125f, 0.25f, from * 0.25f}, Case{0.25f, 0.25f, glm::vec3(0)},
                          Case{1.0f, 0.25f, glm::vec3(0)}, Case{0.0f, 0.0f, glm::vec3(0)}})
        ExpectNear(Look::EasedOffset(from, c.elapsed, c.seconds), c.expected);

    struct GlowCase {
        float distance, radius, expected;
    };
    for (const GlowCase& c :
         {GlowCase{0.0f, 2.0f, 1.0f}, GlowCase{2.0f, 2.0f, 1.0f}, GlowCase{4.0f, 2.0f, 0.5f},
          GlowCase{6.0f, 2.0f, 0.0f}, GlowCase{9.0f, 2.0f, 0.0f}, GlowCase{1.0f, 0.0f, 0.0f}})
        EXPECT_FLOAT_EQ(Look::GlowStrength(c.distance, c.radius), c.expected) << c.distance;
}

class HeldLookTest : public ::testing::Test {
protected:
    void SetUp() override { w.Idle(); }
    InteractionWorld w{LookSystems(), LookContent()};
    Look& look() { return w.System<Look>(); }
};

TEST_F(HeldLookTest, APickedCarRisesInIsHighlightedAndGlidesHomeWithoutMovingItsPose) {
    Cars::Car& car = w.ParkedCar("car_a", {-4, 0, 2});
    w.StartGame();
    w.Idle();
    render::Renderer& r = RendererOf(car);
    EXPECT_EQ(HighlightOf(r), 0.0f);

    // The press frame draws the car still on its spot, then it rises within the lift time.
    w.Press({-4, 0, 2});
    ExpectNear(car.GetTransform().Position(), {-4, 1, 2});
    ExpectNear(r.DrawOffset, {0, -1, 0});
    ExpectNear(car.GetTransform().Position() + r.DrawOffset, {-4, 0, 2});
    EXPECT_NEAR(HighlightOf(r), Look::kHeldHighlight, 1e-6f);
    EXPECT_TRUE(look().IsHighlighted(car));
    w.Hold({2, 0, -2});  // 0.125 s: past the lift, hovering over the held pose
    ExpectNear(r.DrawOffset, {0, Look::kHoverHeight, 0});
    ExpectNear(look().DrawOffsetOf(car), r.DrawOffset);
    EXPECT_NEAR(HighlightOf(r), Look::kHeldHighlight, 1e-6f);

    // Let go: the pose is the resting one at once, the picture starts where the car was held
    // and is home after the glide.
    w.Idle();
    ExpectNear(car.GetTransform().Position(), {-4, 0, 2});
    ExpectNear(car.GetTransform().Position() + r.DrawOffset, {2, 1 + Look::kHoverHeight, -2});
    EXPECT_EQ(HighlightOf(r), 0.0f);
    EXPECT_FALSE(look().IsHighlighted(car));
    w.Idle();  // 0.125 s of 0.25
    ExpectNear(r.DrawOffset, glm::vec3(6, 1 + Look::kHoverHeight, -4) * 0.25f);
    ExpectNear(w.PositionOf(car.Entity()), {-4, 0, 2});
    // Picked again mid-glide where it logically stands: the glide gives way to a new lift.
    w.Press({-4, 0, 2});
    EXPECT_TRUE(w.System<Merging::ObjectDragSystem>().HasDraggable());
    ExpectNear(car.GetTransform().Position() + r.DrawOffset, {-4, 0, 2});
    w.Release();
    w.Idle(3);
    ExpectNear(r.DrawOffset, {0, 0, 0});
    ExpectNear(car.GetTransform().Position(), {-4, 0, 2});
}

TEST_F(HeldLookTest, OnlyEqualPartnersGlowAndMoreAsTheHeldCarComesNear) {
    w.ParkedCar("car_a", {-10, 0, 0});
    Cars::Car& partner = w.ParkedCar("car_a", {10, 0, 0});
    Cars::Car& other = w.ParkedCar("car_c", {10, 0, 6});
    w.StartGame();
    w.Idle();
    render::Renderer& pr = RendererOf(partner);

    w.Press({-10, 0, 0});
    EXPECT_EQ(look().GlowOf(partner), 0.0f);  // far beyond the reach
    w.Hold({6, 0, 0});                        // 4 units away: half way in
    EXPECT_NEAR(look().GlowOf(partner), 0.5f, 1e-4f);
    EXPECT_EQ(look().GlowOf(other), 0.0f);  // another kind never glows
    EXPECT_EQ(HighlightOf(RendererOf(other)), 0.0f);
    const float halfWay = HighlightOf(pr);
    EXPECT_GT(halfWay, 0.0f);
    w.Hold({7, 0, 0});
    EXPECT_GT(look().GlowOf(partner), 0.5f);

    // Moving away ends the glow and clears the partner's picture.
    w.Hold({-10, 0, 0});
    EXPECT_EQ(look().GlowOf(partner), 0.0f);
    EXPECT_EQ(HighlightOf(pr), 0.0f);
    ExpectNear(pr.DrawOffset, {0, 0, 0});
    w.Release();
    w.Idle();
}

TEST_F(HeldLookTest, AMergeLeavesNoGlowOnThePooledModelAndTheRetiredCarDoesNotGlide) {
    Cars::Car& held = w.ParkedCar("car_a", {-5, 0, 0});
    Cars::Car& partner = w.ParkedCar("car_a", {5, 0, 0});
    w.StartGame();
    w.Idle();
    render::Renderer& oldPartnerModel = RendererOf(partner);
    render::Renderer& heldModel = RendererOf(held);

    w.Press({-5, 0, 0});
    w.Hold({4, 0, 0});
    EXPECT_GT(HighlightOf(oldPartnerModel), 0.0f);
    w.Hold({5, 0, 0});  // merged
    w.Hold({5, 0, 0});
    EXPECT_FALSE(w.System<Merging::ObjectDragSystem>().HasDraggable());
    w.Release();
    w.Idle();
    EXPECT_EQ(HighlightOf(oldPartnerModel), 0.0f);
    EXPECT_EQ(HighlightOf(RendererOf(partner)), 0.0f);
    EXPECT_EQ(HighlightOf(heldModel), 0.0f);
    ExpectNear(heldModel.DrawOffset, {0, 0, 0});
    ExpectNear(RendererOf(partner).DrawOffset, {0, 0, 0});
}

}  // namespace lotmerge::interactiontest
