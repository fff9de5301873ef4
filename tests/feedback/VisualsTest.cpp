/*
 * Checks the visual helpers through what they leave behind: rotations in the entity world for
 * billboards, and active flags, transforms and property blocks in a plain scene for the rest. The
 * billboard test runs whole updates of the game world. The `VisualsTest` cases call the components
 * directly, and the material changes there wait in a static queue until `Flush` is called.
 */
#include <gtest/gtest.h>

#include "common/GameWorld.h"

#include <glm/gtc/quaternion.hpp>

#include "feedback/CameraBinding.h"
#include "feedback/EntityModel.h"
#include "feedback/MaterialBlockLookup.h"
#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace lotmerge::feedbacktest {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

// Facing the camera's way and a level right side leave two possible rotations, one of them upside
// down; the check on `up` rules that one out. No camera in the list looks straight up or down,
// where the view direction alone would not settle which way is level.
TEST(BillboardSystem, EveryBillboardFacesTheWayTheCameraLooksAndStaysUpright) {
    auto world = testing::BuildGameWorld();
    auto& em = world->EntityManager();
    const auto camera = em.CreateEntity<ecs::Managed<render::Camera>, Position, Rotation>();
    std::vector<ecs::Entity> boards;
    for (int i = 0; i < 3; ++i)
        boards.push_back(em.CreateEntity<ecs::Managed<Cameras::BillboardToCamera>, Rotation>());

    const auto axis = [](float degrees, glm::vec3 a) {
        return glm::angleAxis(glm::radians(degrees), a);
    };
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The game's camera looks down at the lot; a rolled camera must not roll the boards.
    const glm::quat cameras[] = {glm::quat(1, 0, 0, 0), axis(90, y), axis(35, y) * axis(50, x),
                                 axis(-120, y) * axis(30, x) * axis(25, z), axis(40, z)};
    for (const glm::quat& q : cameras) {
        em.SetComponent(camera, Rotation{q});
        // The frame's time is set before the update, so that the systems run with a step of 1/60
        // s.
        engine::Time::BeginFrame(1.0f / 60.0f);
        world->Update();
        const glm::vec3 forward = q * z;
        for (auto b : boards) {
            const glm::quat r = em.GetComponent<Rotation>(b).Value;
            const glm::vec3 f = r * z, right = r * x, up = r * y;
            EXPECT_NEAR(glm::length(f - forward), 0.0f, 1e-5f);
            // For the camera rolled by 40 degrees about z, copying its rotation would give a right
            // side with y of about 0.64. The board has to drop the roll and give 0.
            EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "the board's right stays level";
            // A board may lean with the camera's pitch: at 50 degrees down, `up.y` is cos 50,
            // about 0.64, so the test asks for more than 0 and not for 1.
            EXPECT_GT(up.y, 0.0f) << "and its up points up";
        }
    }
}

class VisualsTest : public ::testing::Test {
protected:
    void SetUp() override { log::SetConsoleEnabled(false); }
    scene::Scene scene;
};

TEST_F(VisualsTest, AttachmentStateAppliesTheInactiveListLast) {
    auto tmpl = scene::Template::FromJson(
        {{"name", "Star"},
         {"components",
          {{{"type", "EntityModelAttachment"},
            {"fields", {{"activeState", {"A", "S"}}, {"inActiveState", {"S"}}}}}}},
         {"children", {{{"name", "A"}}, {{"name", "S"}}}}},
        "Star");
    auto& star = scene.Instantiate(*tmpl);
    auto* attachment = star.GetComponent<Visuals::EntityModelAttachment>();
    ASSERT_NE(attachment, nullptr);
    // "S" stands in both lists. With true, the active list switches "A" and "S" on, then the
    // inactive list switches "S" off. With false both go off and "S" comes back on. Applying the
    // lists the other way round would turn the result for "S" over in both cases.
    attachment->SetState(true);
    EXPECT_TRUE(star.Find("A")->ActiveSelf());
    EXPECT_FALSE(star.Find("S")->ActiveSelf());
    attachment->SetState(false);
    EXPECT_FALSE(star.Find("A")->ActiveSelf());
    EXPECT_TRUE(star.Find("S")->ActiveSelf());
}

TEST_F(VisualsTest, ModelAttachRestoresItsInitialScale) {
    auto tmpl = scene::Template::FromJson(
        {{"name", "Model"},
         {"components", {{{"type", "EntityModel"}, {"fields", {{"initialScale", {2, 2, 2}}}}}}}},
        "Model");
    auto& model = scene.Instantiate(*tmpl);
    auto& owner = scene.CreateObject("car");
    owner.GetTransform().SetPosition({5, 0, 0});
    // A scale unlike the authored one, so that the 2, 2, 2 found after attaching can only come
    // from `initialScale`.
    model.GetTransform().SetLocalScale({9, 9, 9});
    model.GetComponent<Visuals::EntityModel>()->AttachTo(owner.GetTransform());
    EXPECT_EQ(model.Parent(), &owner);
    EXPECT_EQ(model.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    // The model had not been moved to the car beforehand, so attaching must place it at its new
    // parent and not keep its old position.
    EXPECT_EQ(model.GetTransform().Position(), glm::vec3(5, 0, 0));
}

TEST_F(VisualsTest, TwoPropertyChangesInAFrameApplyOneBlockWithBoth) {
    auto& object = scene.CreateObject("r");
    auto& renderer = object.AddComponent<render::Renderer>();
    const auto fill = render::ShaderPropertyId("_Fill");
    Visuals::MaterialBlockLookup::SetFloat(renderer, fill, 0.5f);
    Visuals::MaterialBlockLookup::SetColor(renderer, render::kColorProperty, {1, 0, 0, 1});
    // The queue counts renderers and not properties, so two changes to one renderer make one
    // entry.
    EXPECT_EQ(Visuals::MaterialBlockLookup::QueuedCount(), 1u);
    // Nothing reaches the renderer before the flush. A reader that needs the new value in the
    // meantime will not find it in the block.
    EXPECT_TRUE(renderer.PropertyBlock().IsEmpty());
    Visuals::MaterialBlockLookup::Flush();
    ASSERT_NE(renderer.PropertyBlock().GetFloat(fill), nullptr);
    EXPECT_EQ(*renderer.PropertyBlock().GetFloat(fill), 0.5f);
    EXPECT_EQ(renderer.PropertyBlock().GetColor(render::kColorProperty)->r, 1.0f);
    EXPECT_EQ(Visuals::MaterialBlockLookup::QueuedCount(), 0u);

    // A renderer destroyed before the flush is skipped.
    Visuals::MaterialBlockLookup::SetFloat(renderer, fill, 0.9f);
    // The renderer goes while its change is still queued, so the flush must notice this before it
    // touches the renderer.
    scene.DestroyImmediate(object);
    Visuals::MaterialBlockLookup::Flush();
    // The dead entry is removed as well. The queue is static, so an entry left behind would still
    // be there for later users.
    EXPECT_EQ(Visuals::MaterialBlockLookup::QueuedCount(), 0u);
}

}  // namespace lotmerge::feedbacktest
