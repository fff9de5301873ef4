/*
 * Checks how a scene becomes a list of primitives to draw. The first test covers the matrix of a
 * single primitive, the second the walk over a scene's renderers, and the third the whole view
 * with its camera and clear colour. Positions are checked by sending points of the unit shape
 * through the resulting matrix, so a wrong order of scale, rotation and offset shows up as a
 * misplaced point.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/GameView.h"
#include "app/render/SceneDrawList.h"
#include "platform/render/Render.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::app::gfx {
namespace {

using lotmerge::render::Shape;

// With w = 1 the matrix's translation applies. The result is not divided by w, so this suits
// affine matrices only.
void ExpectPoint(const glm::mat4& m, glm::vec3 local, glm::vec3 world) {
    const glm::vec3 got = glm::vec3(m * glm::vec4(local, 1.0f));
    EXPECT_NEAR(got.x, world.x, 1e-4f);
    EXPECT_NEAR(got.y, world.y, 1e-4f);
    EXPECT_NEAR(got.z, world.z, 1e-4f);
}

TEST(SceneDrawListTest, PrimitiveSizesMapOntoTheUnitShapes) {
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), {10, 0, 0});
    lotmerge::render::Primitive p;
    p.offset = {0, 1, 0};
    p.size = {2, 4, 6};
    struct Case {
        Shape shape;
        glm::vec3 corner;  // where the unit shape's (0.5, 0.5, 0.5) lands
    };
    // With the offset the centre is (10, 1, 0), and half the size is added to it. The box uses all
    // three sizes: (10+1, 1+2, 0+3). The cylinder takes its depth from size.x, the sphere takes
    // every axis from size.x, and the quad ignores size.y, so its y is 1 + 0.5.
    for (const Case& c : {Case{Shape::Box, {11, 3, 3}}, Case{Shape::Cylinder, {11, 3, 1}},
                          Case{Shape::Sphere, {11, 2, 1}}, Case{Shape::Quad, {11, 1.5f, 3}}}) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        p.shape = c.shape;
        ExpectPoint(PrimitiveMatrix(at, p), {0.5f, 0.5f, 0.5f}, c.corner);
    }
    // The primitive's rotation turns it about its offset point.
    p.shape = Shape::Box;
    p.size = glm::vec3(1);
    p.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quarter turn about y carries +z to +x, so the point ends half a unit along x from the
    // offset point (10, 1, 0).
    ExpectPoint(PrimitiveMatrix(at, p), {0, 0, 0.5f}, {10.5f, 1, 0});
}

TEST(SceneDrawListTest, EnabledRenderersOnActiveObjectsAddTheirPrimitivesInWorldSpace) {
    scene::Scene scene;
    scene::SceneObject& car = scene.CreateObject("Car");
    car.GetTransform().SetPosition({5, 0, 2});
    car.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& body = scene.CreateObject("Body", &car).AddComponent<lotmerge::render::Renderer>();
    // The quaternion is written w first, so {1, 0, 0, 0} means no rotation and the turn comes from
    // the parent alone.
    body.Primitives.push_back({Shape::Box, {2, 1, 4}, {0, 0.5f, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}});
    body.Primitives.push_back({Shape::Sphere, {1, 1, 1}, {0, 1.5f, 1}, {1, 0, 0, 0}, {0, 0, 1, 1}});

    auto& hidden = scene.CreateObject("Hidden").AddComponent<lotmerge::render::Renderer>();
    hidden.Primitives.push_back({});
    // Two separate ways to be left out: here the object is inactive, and below the component is
    // disabled on an active object.
    hidden.Object().SetActive(false);
    auto& off = scene.CreateObject("Off").AddComponent<lotmerge::render::Renderer>();
    off.Primitives.push_back({});
    off.SetEnabled(false);

    // A property block's colour wins over the primitive's.
    auto& tinted = scene.CreateObject("Tinted").AddComponent<lotmerge::render::Renderer>();
    tinted.Primitives.push_back({Shape::Quad, {1, 1, 1}, {}, {1, 0, 0, 0}, {1, 1, 1, 1}});
    lotmerge::render::MaterialPropertyBlock block;
    block.SetColor(lotmerge::render::kColorProperty, {0.25f, 0.5f, 0.75f, 1});
    tinted.SetPropertyBlock(block);

    DrawList list;
    AddSceneRenderers(scene, list);
    // Two primitives from the body and one from the tinted quad. The checks below also rely on
    // them arriving in the order of creation.
    ASSERT_EQ(list.primitives.size(), 3u);
    EXPECT_EQ(list.primitives[0].kind, PrimitiveKind::Box);
    EXPECT_EQ(list.primitives[0].colour, glm::vec4(1, 0, 0, 1));
    // The box's local +z end (z = 2 at size 4) points along world +x after the car's turn.
    ExpectPoint(list.primitives[0].world, {0, 0, 0.5f}, {7, 0.5f, 2});
    EXPECT_EQ(list.primitives[1].kind, PrimitiveKind::Sphere);
    // The sphere's offset (0, 1.5, 1) turns into (1, 1.5, 0), and the car's position (5, 0, 2) is
    // added.
    ExpectPoint(list.primitives[1].world, {0, 0, 0}, {6, 1.5f, 2});
    EXPECT_EQ(list.primitives[2].kind, PrimitiveKind::Quad);
    EXPECT_EQ(list.primitives[2].colour, glm::vec4(0.25f, 0.5f, 0.75f, 1));
}

TEST(SceneDrawListTest, TheGameViewLooksThroughTheScenesMainCamera) {
    DrawList list;
    BuildGameView(nullptr, list);
    EXPECT_EQ(list.camera.position, DefaultLotCamera().position) << "no camera: the default view";
    EXPECT_TRUE(list.primitives.empty());

    scene::Scene scene;
    auto& camera = scene.CreateObject("Camera").AddComponent<lotmerge::render::Camera>();
    camera.GetTransform().SetPosition({1, 20, -5});
    camera.FieldOfView = 35.0f;
    camera.Background = {0.1f, 0.2f, 0.3f, 1};
    scene.CreateObject("Ground").AddComponent<lotmerge::render::Renderer>().Primitives.push_back(
        {Shape::Quad, {30, 1, 30}, {}, {1, 0, 0, 0}, {0.4f, 0.4f, 0.4f, 1}});
    BuildGameView(&scene, list);
    EXPECT_EQ(list.camera.position, glm::vec3(1, 20, -5));
    EXPECT_EQ(list.camera.verticalFovDegrees, 35.0f);
    EXPECT_EQ(list.clearColour, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(list.primitives.size(), 1u);
    // Built again from scratch each frame, not appended.
    BuildGameView(&scene, list);
    EXPECT_EQ(list.primitives.size(), 1u);
}

}  // namespace
}  // namespace lotmerge::app::gfx
