/*
 * Checks the way from a scene to pixels: first camera, mesh and letterbox arithmetic without
 * OpenGL, then pictures drawn offscreen and read back. A picture test fills a DrawList by hand or
 * from a running GameSession, renders it into a bound framebuffer, reads the pixels and binds the
 * default one again. World positions are then projected with the list's own camera to find the
 * pixels to judge. The picture tests share one GL window but have a renderer each, and are skipped
 * where no GL device exists. Setting LOTMERGE_DUMP_PNG makes several of them write their picture
 * to disk.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "RunBinary.h"
#include "app/GameSession.h"
#include "app/GameView.h"
#include "app/overlay/DevOverlay.h"
#include "app/render/CameraMatrices.h"
#include "app/render/GlWindow.h"
#include "app/render/Letterbox.h"
#include "app/render/Meshes.h"
#include "app/render/Png.h"
#include "app/render/RenderTarget.h"
#include "app/render/Renderer.h"
#include "app/render/SceneDrawList.h"
#include "platform/input/ScreenRay.h"
#include "platform/render/Render.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "traffic/Car.h"

namespace lotmerge::app::gfx {
namespace {

// Used both as the size of the render targets and as the size for projecting points, so a
// projected point is directly a pixel position.
constexpr glm::ivec2 kScreen{540, 960};

Camera TiltedCamera() {
    Camera camera;
    camera.position = {3.0f, 25.0f, -18.0f};
    // The right-hand rotation applies first: a pitch of 55 degrees about x, then a yaw of 20 about
    // the world's y. Being turned on two axes and off centre, the camera shows up a swapped axis
    // or sign that a straight one would hide.
    camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    camera.verticalFovDegrees = 40.0f;
    return camera;
}

TEST(CameraMatricesTest, TheProjectionPutsWorldPointsWhereTheScreenRayFindsThem) {
    const Camera camera = TiltedCamera();
    // Applied right to left: world to camera, then camera to clip space. The aspect is width over
    // height.
    const glm::mat4 clip = ProjectionMatrix(camera, 540.0f / 960.0f) * ViewMatrix(camera);
    for (const glm::vec2 point :
         {glm::vec2(0, 0), glm::vec2(270, 480), glm::vec2(500, 900), glm::vec2(30, 700)}) {
        // Goes there and back: the screen point becomes a ray, a point 30 units along it is
        // projected by the matrices, and it must land on the same pixel. Normalised coordinates
        // run from -1 to 1, so x = 0 gives (0 + 1) * 0.5 * 540 = 270.
        const input::Ray ray = input::ScreenPointToRay(camera.View(), point, kScreen);
        const glm::vec4 c = clip * glm::vec4(ray.origin + ray.direction * 30.0f, 1.0f);
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, point.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, point.y, 0.05f);
        // A positive w means the point is in front of the camera, and a depth between -1 and 1
        // that it lies between the near and far planes.
        EXPECT_GT(c.w, 0.0f);
        EXPECT_LT(std::abs(c.z / c.w), 1.0f);
    }
}

TEST(MeshesTest, EveryTriangleFacesTheWayItsNormalsPoint) {
    for (const PrimitiveKind kind : {PrimitiveKind::Box, PrimitiveKind::Cylinder,
                                     PrimitiveKind::Sphere, PrimitiveKind::Quad}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const MeshData mesh = BuildMesh(kind);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
            // Meshes fit a cube of side 1 around the origin, so the scale in a model matrix is the
            // size in the world: a scale of 2 gives a box 2 units wide.
            for (int a = 0; a < 3; ++a)
                EXPECT_LE(std::abs(v.position[a]), 0.5f + 1e-5f);
        }
        int facingWrong = 0, degenerate = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            // The cross product of two edges gives the direction set by the order of the corners.
            // Its length is twice the area, so a value near zero marks a triangle with no area,
            // which has no direction to check.
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-9f) {
                ++degenerate;  // the sphere's pole rows
                continue;
            }
            // On curved shapes the corner normals differ, so their sum stands for the way the
            // surface faces.
            if (glm::dot(n, a.normal + b.normal + c.normal) <= 0.0f) ++facingWrong;
        }
        EXPECT_EQ(facingWrong, 0);
        if (kind != PrimitiveKind::Sphere) {
            EXPECT_EQ(degenerate, 0);
        }
    }
}

TEST(LetterboxTest, TheViewKeepsItsAspectAndTheMouseMapsIntoIt) {
    // Tall enough: bars above and below; too tall: bars at the sides.
    const ViewRect wide = FitView({1920, 1080}, kScreen);
    // A window wider than 540:960 keeps its full height: 1080 * 540 / 960 = 607.5, rounded to 608,
    // and the 1312 pixels left over are split between the two sides.
    EXPECT_EQ(wide.height, 1080);
    EXPECT_EQ(wide.width, 608);
    EXPECT_EQ(wide.x, (1920 - 608) / 2);
    EXPECT_EQ(wide.y, 0);
    const ViewRect tall = FitView({540, 1200}, kScreen);
    // Here the width is the limit: the view is 960 high, and the 240 rows left over give 120 below
    // and 120 above.
    EXPECT_EQ(tall.width, 540);
    EXPECT_EQ(tall.height, 960);
    EXPECT_EQ(tall.y, 120);
    const ViewRect exact = FitView(kScreen, kScreen);
    EXPECT_EQ(exact.x, 0);
    EXPECT_EQ(exact.width, 540);

    // A high-density window: 960x540 window units over a 1920x1080 framebuffer.
    const glm::ivec2 window{960, 540}, drawable{1920, 1080};
    // The window's top-left corner of the view is the screen's top-left: (0, height).
    const glm::vec2 topLeft = WindowToScreen({wide.x / 2.0f, 0.0f}, window, drawable, wide);
    // The framebuffer has two pixels per window unit, so x = 328 becomes 656, and taking off the
    // view's own offset of 656 leaves 0. The y axis turns over: the window counts from the top,
    // the screen from the bottom, so 0 becomes 1080.
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1080.0f, 1e-3f);
    // The right edge is (656 + 608) / 2 = 632 window units, which is 1264 framebuffer pixels, or
    // 608 from the view's left edge.
    const glm::vec2 bottomRight =
        WindowToScreen({(wide.x + wide.width) / 2.0f, 540.0f}, window, drawable, wide);
    EXPECT_NEAR(bottomRight.x, 608.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
    // The view's corner counts as inside. Ten window units from the left is framebuffer pixel 20,
    // which is 636 pixels left of the view.
    EXPECT_TRUE(InsideView(topLeft, wide));
    EXPECT_FALSE(InsideView(WindowToScreen({10, 270}, window, drawable, wide), wide))
        << "the bar at the left";
}

// A GL context on the offscreen video driver, or a skip when the machine has none. The context
// is made once and kept to the end of the process: Mesa's driver leaks what it holds when it
// is unloaded, which is not this program's to fix.
class OffscreenGl : public ::testing::Test {
protected:
    void SetUp() override {
        // Static like the window, because the window is tried for only once: later tests skip with
        // the same reason, so the text must outlive the first SetUp.
        static std::string error;
        static GlWindow* const window = [] {
            // SDL reads this when its video starts, so it has to be set before the window is made.
            // The last argument, 0, keeps a driver already chosen in the environment.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            return GlWindow::Create({"test", kScreen, false, false, false}, error).release();
        }();
        // Skipping here leaves SetUp before the renderer is made, and the test body does not run.
        // TearDown still does, where resetting an empty pointer is harmless.
        if (!window) GTEST_SKIP() << "no offscreen OpenGL (EGL) device: " << error;
        _window = window;
        _renderer = std::make_unique<Renderer>();
    }
    void TearDown() override { _renderer.reset(); }

    // Not owned: it points to the window shared by all tests of this fixture.
    GlWindow* _window = nullptr;
    // Made anew for each test, so a quality set in one does not carry over to the next. It is
    // destroyed while the shared context still exists, which its GL objects need.
    std::unique_ptr<Renderer> _renderer;
};

glm::ivec3 PixelAt(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, glm::vec2 screen) {
    // Screen points count from the bottom; picture rows from the top.
    const int x = std::clamp(static_cast<int>(screen.x), 0, size.x - 1);
    // Clamping lets a point on the edge be read too: y = 960 would give row -1 and becomes row 0.
    // For the centre (270, 480) of a 540x960 picture the row is 479, and the index is (479 * 540 +
    // 270) * 4 = 1035720.
    const int row = std::clamp(size.y - 1 - static_cast<int>(screen.y), 0, size.y - 1);
    const std::size_t i = (static_cast<std::size_t>(row) * size.x + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// A headless run of the shipped content, saving into `data`.
RunOptions ShippedContent(const testing::ScratchDir& data) {
    RunOptions options;
    options.headless = true;
    // The content is read from the source tree, while saves go to the scratch directory, so these
    // runs leave the source tree's content and one another's progress alone. The options hold just
    // the path, so `data` has to outlive the session.
    options.contentDir = std::string(LOTMERGE_SOURCE_DIR) + "/content";
    options.dataDir = data.Path().string();
    return options;
}

TEST_F(OffscreenGl, PrimitivesAppearWhereTheCameraSeesThemLitFromAbove) {
    DrawList list;
    list.camera.position = {0.0f, 22.0f, -16.0f};
    list.camera.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    list.camera.verticalFovDegrees = 40.0f;
    list.clearColour = {0.0f, 0.0f, 1.0f, 1.0f};
    // The light falls straight down in white, with an ambient share of 0.25. Surfaces facing up
    // then show their plain colour, which lets the checks below be exact.
    list.light = {{0.0f, -1.0f, 0.0f}, {1, 1, 1}, 0.25f};
    // Ground: a red 20 m quad; on it a green box, a white sphere and a yellow cylinder.
    list.Add(PrimitiveKind::Quad, glm::scale(glm::mat4(1), {20, 1, 20}), {1, 0, 0, 1});
    // Each shape is scaled to 2 units and centred at height 1, so it stands on the ground with its
    // top at height 2.
    const glm::vec3 boxAt{-2.5f, 1, 2}, sphereAt{2.5f, 1, 2}, cylinderAt{0, 1, -3};
    list.Add(PrimitiveKind::Box,
             glm::translate(glm::mat4(1), boxAt) * glm::scale(glm::mat4(1), glm::vec3(2)),
             {0, 1, 0, 1});
    list.Add(PrimitiveKind::Sphere,
             glm::translate(glm::mat4(1), sphereAt) * glm::scale(glm::mat4(1), glm::vec3(2)),
             {1, 1, 1, 1});
    list.Add(PrimitiveKind::Cylinder,
             glm::translate(glm::mat4(1), cylinderAt) * glm::scale(glm::mat4(1), glm::vec3(2)),
             {1, 1, 0, 1});

    // Render draws into whatever framebuffer is bound, so the target is bound first and read
    // before the default one returns.
    const RenderTarget target(kScreen);
    target.Bind();
    _renderer->Render(list, {0, 0, kScreen.x, kScreen.y});
    const auto pixels = target.ReadPixels();
    RenderTarget::BindDefault();
    // For looking at the picture by eye. A failed write is ignored, so it does not decide the
    // test.
    if (const char* dump = std::getenv("LOTMERGE_DUMP_PNG")) {
        std::string error;
        WritePng(dump, kScreen, pixels, error);
    }
    EXPECT_EQ(_renderer->LastPrimitiveCount(), 4u);

    const input::PerspectiveView view = list.camera.View();
    // Projects a world point with the camera that drew the picture and reads the pixel there. The
    // check on s guards against PixelAt, which would clamp a point off the screen to the border
    // and return an unrelated colour; z must be positive for a point in front of the camera.
    auto seen = [&](glm::vec3 world) {
        const glm::vec3 s = input::WorldToScreenPoint(view, world, kScreen);
        EXPECT_TRUE(s.x > 0 && s.x < kScreen.x && s.y > 0 && s.y < kScreen.y && s.z > 0)
            << "off the screen: " << s.x << ", " << s.y;
        return PixelAt(pixels, kScreen, {s.x, s.y});
    };
    // Tops face the light: full colour. The ground's normal is straight up as well.
    EXPECT_EQ(seen(boxAt + glm::vec3(0, 1, 0)), glm::ivec3(0, 255, 0));
    EXPECT_EQ(seen(sphereAt + glm::vec3(0, 1, 0)), glm::ivec3(255, 255, 255));
    EXPECT_EQ(seen(cylinderAt + glm::vec3(0, 1, 0)), glm::ivec3(255, 255, 0));
    EXPECT_EQ(seen({0, 0, 6}), glm::ivec3(255, 0, 0));
    // The box's near side faces away from the light: ambient only, half sky and half ground
    // bounce (it faces sideways), in linear light and sRGB-encoded on the screen.
    const glm::ivec3 side = seen(boxAt + glm::vec3(0, 0, -1.0f));
    // The box is pure green, so no light can bring out red on it.
    EXPECT_EQ(side.r, 0);
    // If the two ambient greens add up to 2, this gives 0.25, and 0.25 to the power 1 / 2.2 is
    // about 0.53, so the side would show about 136 of 255. The margin of 2 leaves room for
    // rounding.
    const float ambientG = 0.25f * 0.5f * (list.light.skyAmbient.g + list.light.groundAmbient.g);
    EXPECT_NEAR(side.g, std::pow(ambientG, 1.0f / 2.2f) * 255.0f, 2);
    // Far beyond the ground, the clear colour.
    EXPECT_EQ(PixelAt(pixels, kScreen, {270, 959}), glm::ivec3(0, 0, 255));
}

// A 2 m box on a grey ground under a slanted sun: the ground where its shadow falls is darker
// than open ground, and the fast setting (no shadow pass) leaves it as bright as the rest.
TEST_F(OffscreenGl, ABoxShadowsTheGroundOnTheFarSideFromTheSun) {
    DrawList list;
    list.camera.position = {0.0f, 22.0f, -16.0f};
    list.camera.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    list.camera.verticalFovDegrees = 40.0f;
    // The light goes down as fast as it goes sideways, at 45 degrees, so a shadow on the ground is
    // as long as its caster is high.
    list.light.direction = {-1.0f, -1.0f, 0.0f};  // falls towards -x: the shadow lies at -x
    list.Add(PrimitiveKind::Quad, glm::scale(glm::mat4(1), {40, 1, 40}), {0.6f, 0.6f, 0.6f, 1});
    list.Add(PrimitiveKind::Box,
             glm::translate(glm::mat4(1), {0, 1, 2}) * glm::scale(glm::mat4(1), glm::vec3(2)),
             {0.9f, 0.2f, 0.2f, 1});
    // The target is made anew on each call, so the second picture holds nothing of the first.
    auto render = [&] {
        const RenderTarget target(kScreen);
        target.Bind();
        _renderer->Render(list, {0, 0, kScreen.x, kScreen.y});
        auto pixels = target.ReadPixels();
        RenderTarget::BindDefault();
        return pixels;
    };
    const input::PerspectiveView view = list.camera.View();
    // One channel is enough, since the points compared lie on the same evenly coloured ground.
    auto at = [&](const std::vector<std::uint8_t>& pixels, glm::vec3 world) {
        const glm::vec3 s = input::WorldToScreenPoint(view, world, kScreen);
        return PixelAt(pixels, kScreen, {s.x, s.y}).r;
    };
    // The box covers x from -1 to 1 and is 2 high, so its shadow runs from x = -1 to x = -3. The
    // shaded point at -2 lies in its middle, the far one at -6 is 3 units past its end, and the
    // open one at 4 is on the sunny side.
    const glm::vec3 shaded{-2.0f, 0, 2}, open{4.0f, 0, 2}, farOpen{-6.0f, 0, 2};
    const auto lit = render();
    if (const char* dump = std::getenv("LOTMERGE_DUMP_PNG")) {
        std::string error;
        WritePng(std::string(dump) + ".shadow.png", kScreen, lit, error);
    }
    EXPECT_LT(at(lit, shaded) + 40, at(lit, open)) << "shadow beside the box";
    EXPECT_NEAR(at(lit, farOpen), at(lit, open), 2) << "beyond the shadow's end the ground is lit";

    // The same renderer draws the same list again, so the setting is the only difference between
    // the two pictures.
    _renderer->SetQuality(Renderer::Quality::Fast);
    const auto fast = render();
    EXPECT_NEAR(at(fast, shaded), at(fast, open), 2) << "no shadow pass";
}

// A slanted black box on white: with the full setting its edges blend into the white (whether
// the framebuffer has samples of its own or not), with the fast one every pixel is one or the
// other.
TEST_F(OffscreenGl, EdgesAreSmoothedOnlyInTheFullSetting) {
    DrawList list;
    // Looks straight down from 10 units up. The box is turned by 20 degrees so that its edges
    // cross the pixel grid at a slant; edges along the grid could look sharp even when smoothed.
    list.camera.position = {0.0f, 10.0f, 0.0f};
    list.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    list.clearColour = {1, 1, 1, 1};
    // No ambient light and a black box leave black and white as the only unblended colours.
    list.light = {{0.0f, -1.0f, 0.0f}, {1, 1, 1}, 0.0f};
    list.Add(PrimitiveKind::Box,
             glm::rotate(glm::mat4(1), glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                 glm::scale(glm::mat4(1), glm::vec3(3)),
             {0, 0, 0, 1});
    constexpr glm::ivec2 size{128, 128};
    // A framebuffer without samples, as a plain window has.
    auto plain = [&](std::vector<std::uint8_t>& pixels) {
        // Builds the framebuffer by hand from a colour and a depth buffer, both made without
        // samples, so any smoothing seen here has to come from the renderer.
        GLuint fb = 0, colour = 0, depth = 0;
        glGenFramebuffers(1, &fb);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        _renderer->Render(list, {0, 0, size.x, size.y});
        pixels.resize(static_cast<std::size_t>(size.x * size.y * 4));
        // glReadPixels takes from the read framebuffer, so it is bound here by name instead of
        // relying on what Render leaves bound. Rows arrive bottom first, which does not matter
        // because the pixels are merely counted.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        RenderTarget::BindDefault();
        // Deleted after the default framebuffer is bound again, so nothing still in use is taken
        // away.
        glDeleteFramebuffers(1, &fb);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    };
    auto target = [&](std::vector<std::uint8_t>& pixels) {
        const RenderTarget t(size);
        t.Bind();
        _renderer->Render(list, {0, 0, size.x, size.y});
        pixels = t.ReadPixels();
        RenderTarget::BindDefault();
    };
    auto blended = [](const std::vector<std::uint8_t>& pixels) {
        int n = 0;
        // Counts pixels whose red lies from 9 to 246, neither the black of the box nor the white
        // around it. Red alone will do, as the scene is all greys.
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i] > 8 && pixels[i] < 247;
        return n;
    };
    // Each setting is tried on both kinds of framebuffer, since smoothing must not depend on who
    // made the target.
    for (const bool full : {true, false}) {
        _renderer->SetQuality(full ? Renderer::Quality::Full : Renderer::Quality::Fast);
        std::vector<std::uint8_t> a, b;
        plain(a);
        target(b);
        SCOPED_TRACE(full ? "full" : "fast");
        if (full) {
            EXPECT_GT(blended(a), 40) << "a plain framebuffer";
            EXPECT_GT(blended(b), 40) << "a render target";
        } else {
            EXPECT_EQ(blended(a), 0);
            EXPECT_EQ(blended(b), 0);
        }
    }
}

TEST_F(OffscreenGl, OnlyTheViewRectangleIsTouched) {
    const RenderTarget target({100, 100});
    target.Bind();
    // Paints the whole target black with plain GL calls, so a pixel that Render leaves alone can
    // be told from one it clears to white.
    glViewport(0, 0, 100, 100);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawList list;
    list.clearColour = {1, 1, 1, 1};
    // The rectangle covers x from 25 to 74 over the full height. In OpenGL a viewport does not
    // limit glClear, so this fails if the view's clear spills into the bars.
    _renderer->Render(list, {25, 0, 50, 100});
    const auto pixels = target.ReadPixels();
    RenderTarget::BindDefault();
    // One sample left of the rectangle, one in it and one to its right.
    EXPECT_EQ(PixelAt(pixels, {100, 100}, {10, 50}), glm::ivec3(0, 0, 0));
    EXPECT_EQ(PixelAt(pixels, {100, 100}, {50, 50}), glm::ivec3(255, 255, 255));
    EXPECT_EQ(PixelAt(pixels, {100, 100}, {90, 50}), glm::ivec3(0, 0, 0));
}

TEST_F(OffscreenGl, TheShippedFirstLevelShowsItsGroundWhereTheCameraLooks) {
    // Declared before the session, so it is destroyed after it and the data directory outlives the
    // run that saves there.
    const testing::ScratchDir data("shipped-level");
    const RunOptions options = ShippedContent(data);
    GameSession session(options);
    // Ends the test on failure and shows the session's own reason; the scene used below needs a
    // started session.
    ASSERT_TRUE(session.Start()) << session.StartupFailure();
    for (int i = 0; i < 3; ++i)
        session.RunFrame(1.0f / 60.0f);

    DrawList list;
    BuildGameView(session.Scene(), list);
    ASSERT_NE(lotmerge::render::Camera::Main(), nullptr) << "the main scene has a camera";
    ASSERT_GT(list.primitives.size(), 10u) << "the level's map is in the picture";
    const RenderTarget target(kScreen);
    target.Bind();
    _renderer->Render(list, {0, 0, kScreen.x, kScreen.y});
    const auto pixels = target.ReadPixels();
    RenderTarget::BindDefault();
    if (const char* dump = std::getenv("LOTMERGE_DUMP_PNG")) {
        std::string error;
        WritePng(std::string(dump) + ".level.png", kScreen, pixels, error);
    }

    // Points spread over every ground tile the camera sees show the ground's colour, lit from
    // above: between its ambient share and full brightness. A few may be covered by markings.
    const glm::ivec3 clear = glm::ivec3(glm::vec3(list.clearColour) * 255.0f + 0.5f);
    int checked = 0, ground = 0;
    // These are the game's renderer components in the scene, not the GL renderer of the fixture.
    for (const auto* renderer : session.Scene()->FindObjectsOfType<lotmerge::render::Renderer>()) {
        const scene::Template* source = renderer->Object().SourceTemplate();
        // Ground tiles are known by the template they were made from. The first primitive gives
        // the colour, so a tile without one is passed over.
        if (!source || source->Name() != "ground" || renderer->Primitives.empty()) continue;
        const lotmerge::render::Color c = renderer->EffectiveColor(renderer->Primitives.front());
        const glm::vec3 base = glm::vec3(c.r, c.g, c.b) * 255.0f;
        // The range runs from the ambient share to the full colour, with 2 steps of slack. For a
        // channel of 200 and an ambient of 0.25 it is 48 to 202.
        const glm::vec3 lo = base * list.light.ambient - 2.0f, hi = base + 2.0f;
        // Takes 25 points per tile in its local space. The tile reaches to 0.5 on each side, so
        // 0.4 stays clear of its border.
        for (const float u : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}) {
            for (const float v : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}) {
                const glm::vec3 world = renderer->GetTransform().TransformPoint({u, 0.0f, v});
                const glm::vec3 at = input::WorldToScreenPoint(list.camera.View(), world, kScreen);
                // Passes over points behind the camera or within a pixel of the border, where
                // PixelAt would read a neighbouring or clamped pixel.
                if (at.z <= 0 || at.x < 1 || at.y < 1 || at.x > kScreen.x - 1 ||
                    at.y > kScreen.y - 1)
                    continue;
                ++checked;
                const glm::ivec3 px = PixelAt(pixels, kScreen, {at.x, at.y});
                EXPECT_NE(px, clear);
                const bool isGround = px.r >= lo.r && px.r <= hi.r && px.g >= lo.g &&
                                      px.g <= hi.g && px.b >= lo.b && px.b <= hi.b;
                ground += isGround;
            }
        }
    }
    // Without a single point the check below would compare 0 with 0 and pass.
    ASSERT_GT(checked, 0) << "the camera sees no ground";
    // Two thirds without a division: of 50 points at least 34 must show ground, as 34 * 3 = 102
    // reaches 100 and 33 * 3 = 99 does not.
    EXPECT_GE(ground * 3, checked * 2) << ground << " of " << checked << " points show the ground";

    // Each colour is packed into one number, eight bits a channel, so that the set can count the
    // different ones; alpha is left out.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(static_cast<std::uint32_t>(pixels[i]) << 16 |
                       static_cast<std::uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2]);
    EXPECT_GE(colours.size(), 4u) << "ground, sky and the lot's elements";
    session.Stop();
}

// The player's view of the first level: the lot's near edge spans the portrait screen, and the
// bands at the top and bottom (where the bars sit) show scenery, never the empty sky.
TEST_F(OffscreenGl, TheFirstLevelFillsThePortraitViewWithTheLotAndItsSurroundings) {
    const testing::ScratchDir data("framing");
    const RunOptions options = ShippedContent(data);
    GameSession session(options);
    ASSERT_TRUE(session.Start()) << session.StartupFailure();
    session.RunFrame(1.0f / 60.0f);
    DrawList list;
    BuildGameView(session.Scene(), list);
    const RenderTarget target(kScreen);
    target.Bind();
    _renderer->Render(list, {0, 0, kScreen.x, kScreen.y});
    const auto pixels = target.ReadPixels();
    RenderTarget::BindDefault();

    // The lot's near edge: the first ground tile's lowest row on the screen, just inside it.
    float nearEdge = -1.0f;
    for (const auto* renderer : session.Scene()->FindObjectsOfType<lotmerge::render::Renderer>()) {
        const scene::Template* source = renderer->Object().SourceTemplate();
        if (!source || source->Name() != "ground") continue;
        // The tile's near edge lies at -0.5 in its local space, so -0.48 falls just within it. Its
        // height on the screen is all that is kept, since the whole row is read across below.
        const glm::vec3 world = renderer->GetTransform().TransformPoint({0.0f, 0.0f, -0.48f});
        nearEdge = input::WorldToScreenPoint(list.camera.View(), world, kScreen).y;
        break;
    }
    ASSERT_GT(nearEdge, 0.0f) << "the level has a ground tile in view";
    // Asphalt, roads and kerbs are grey; grass and the sky are not.
    auto grey = [](glm::ivec3 c) {
        // Grey means that the strongest and weakest channels are close: (120, 125, 130) differ by
        // 10 and pass, (80, 140, 60) differ by 80 and do not.
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 24;
    };
    int greyAcross = 0;
    for (int x = 0; x < kScreen.x; ++x)
        greyAcross += grey(PixelAt(pixels, kScreen, {static_cast<float>(x), nearEdge}));
    // In whole numbers 540 * 96 / 100 is 518, so at most 22 pixels of the row may be something
    // else, such as a marking.
    EXPECT_GE(greyAcross, kScreen.x * 96 / 100) << "of " << kScreen.x << " pixels across";

    // Adding 0.5 rounds to the nearest step, since the conversion to whole numbers cuts off the
    // fraction.
    const glm::ivec3 sky = glm::ivec3(glm::vec3(list.clearColour) * 255.0f + 0.5f);
    int skyInBands = 0;
    // Rows count from the bottom: three in the lower band and three in the upper one. Every fourth
    // pixel gives 135 samples a row, 810 in all, and a single one of sky colour fails the test.
    for (const int row : {2, 60, 120, kScreen.y - 120, kScreen.y - 60, kScreen.y - 2})
        for (int x = 0; x < kScreen.x; x += 4)
            skyInBands +=
                PixelAt(pixels, kScreen, {static_cast<float>(x), static_cast<float>(row)}) == sky;
    EXPECT_EQ(skyInBands, 0);
    session.Stop();
}

// Every car tier, drawn alone from above on white: the colour most of its pixels show (its
// roof and bonnet in the sun) differs clearly from every other tier's.
TEST_F(OffscreenGl, NoTwoCarTiersShowTheSameColourFromAbove) {
    const std::string content = std::string(LOTMERGE_SOURCE_DIR) + "/content";
    std::ifstream in(content + "/records/cars.json");
    // The last two arguments make bad JSON throw and allow comments in the file.
    const auto records = nlohmann::json::parse(in, nullptr, true, true);
    std::vector<std::pair<std::string, glm::ivec3>> tiers;
    for (const auto& car : records.at("cars")) {
        const std::string model = car.at("modelTemplate").get<std::string>();
        const auto tmpl = scene::Template::Load(content + "/templates/" + model + ".json");
        // A new scene for each car, so that nothing of the previous tier is in the picture.
        scene::Scene scene;
        scene.Instantiate(*tmpl);
        DrawList list;
        // Straight above the origin, where the model is placed, looking down.
        list.camera.position = {0.0f, 12.0f, 0.0f};
        list.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        list.camera.verticalFovDegrees = 40.0f;
        list.clearColour = {1, 1, 1, 1};
        list.light = LotSun();
        AddSceneRenderers(scene, list);
        const RenderTarget target({200, 200});
        target.Bind();
        _renderer->Render(list, {0, 0, 200, 200});
        const auto pixels = target.ReadPixels();
        RenderTarget::BindDefault();
        std::map<std::uint32_t, int> counts;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            const std::uint32_t c = static_cast<std::uint32_t>(pixels[i]) << 16 |
                                    static_cast<std::uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2];
            // Pure white is the background and would otherwise win the count for a small car.
            if (c != 0xffffffu) ++counts[c];
        }
        ASSERT_FALSE(counts.empty()) << model << " shows nothing";
        // The map is ordered by colour and max_element returns the first of equals, so a tie goes
        // to the lowest colour value and the result stays the same from run to run.
        const auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
        // Unpacks the number again: 0x336699 gives 51, 102 and 153.
        tiers.push_back({model, {most >> 16, (most >> 8) & 0xff, most & 0xff}});
    }
    // With fewer than two tiers the loops below would compare nothing and pass.
    ASSERT_GE(tiers.size(), 2u);
    for (std::size_t a = 0; a < tiers.size(); ++a) {
        for (std::size_t b = a + 1; b < tiers.size(); ++b) {
            const glm::ivec3 d = glm::abs(tiers[a].second - tiers[b].second);
            // The channel that differs most decides: (200, 60, 60) and (200, 110, 60) are 50 apart
            // in green, which is enough, while 40 would not be.
            EXPECT_GE(std::max({d.r, d.g, d.b}), 48)
                << tiers[a].first << " and " << tiers[b].first << " look alike";
        }
    }
}

// A parked car of the shipped first level, picked with the pointer: while held it is drawn
// clearly lighter than it was on its spot, and once let go it is drawn as before.
TEST_F(OffscreenGl, AHeldCarIsDrawnHighlightedAndLooksAsBeforeOnceLetGo) {
    const testing::ScratchDir data("held-car");
    RunOptions options = ShippedContent(data);
    options.autostart = true;
    GameSession session(options);
    ASSERT_TRUE(session.Start()) << session.StartupFailure();
    // Six seconds of game time, which gives the level time to have a car standing on its spot.
    for (int i = 0; i < 360; ++i)
        session.RunFrame(1.0f / 60.0f);

    // Hands the list back along with the pixels, so that points are projected with the very camera
    // that drew the picture. It is emptied first, or the primitives of an earlier picture could
    // stay in it.
    auto draw = [&](DrawList& list) {
        list = DrawList{};
        BuildGameView(session.Scene(), list);
        const RenderTarget target(kScreen);
        target.Bind();
        _renderer->Render(list, {0, 0, kScreen.x, kScreen.y});
        auto pixels = target.ReadPixels();
        RenderTarget::BindDefault();
        return pixels;
    };
    // Mean brightness of the pixels around where the camera shows `world`.
    auto brightness = [](const std::vector<std::uint8_t>& pixels, const DrawList& list,
                         glm::vec3 world) {
        const glm::vec3 at = input::WorldToScreenPoint(list.camera.View(), world, kScreen);
        // Averages a square of 9 by 9 pixels, so one line or edge on the car does not decide the
        // result. The sum covers 81 pixels of three channels, hence the division by 3 * n, which
        // gives a value from 0 to 255.
        int sum = 0, n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx, ++n) {
                const glm::ivec3 px = PixelAt(pixels, kScreen, {at.x + dx, at.y + dy});
                sum += px.r + px.g + px.b;
            }
        return static_cast<float>(sum) / (3.0f * n);
    };

    Cars::Car* car = nullptr;
    // Takes the first car that may be dragged and stands within a thousandth of a unit of its
    // initial position, which leaves out cars that are elsewhere at the moment.
    for (auto* c : session.Scene()->FindObjectsOfType<Cars::Car>())
        if (c->CanBeDragged() && glm::distance(c->Position(), c->InitialPosition()) < 1e-3f) {
            car = c;
            break;
        }
    ASSERT_NE(car, nullptr) << "the first level has a parked car by now";
    const glm::vec3 home = car->Position();
    DrawList list;
    const auto before = draw(list);
    const float parked = brightness(before, list, home);
    // Worked out before the press, while the car is still on its spot, and used for the whole hold
    // so that the pointer stays still.
    const glm::vec3 tap = input::WorldToScreenPoint(list.camera.View(), home, kScreen);

    session.Pointer().Press({tap.x, tap.y});
    for (int i = 0; i < 12; ++i) {
        session.RunFrame(1.0f / 60.0f);
        // Repeats the position after each frame, as a finger held in place would, for 12 frames or
        // a fifth of a second.
        session.Pointer().Move({tap.x, tap.y});
    }
    // Ends the test if the press missed; the brightness of a car that is not held would say
    // nothing about the highlight.
    ASSERT_TRUE(car->IsSelected()) << "the press picked the car";
    const auto held = draw(list);
    const auto* drawn =
        car->ModelRoot().Object().GetComponentInChildren<lotmerge::render::Renderer>();
    ASSERT_NE(drawn, nullptr);
    // A held car may be drawn away from its position, so the offset is added to sample the pixels
    // where the model appears.
    const float lifted = brightness(held, list, car->Position() + drawn->DrawOffset);
    EXPECT_GE(lifted - parked, 20.0f) << "parked " << parked << ", held " << lifted;

    session.Pointer().Release({tap.x, tap.y});
    // Half a second for the car to settle. The check after it is exact, so the car must be back on
    // its very spot and not merely close.
    for (int i = 0; i < 30; ++i)
        session.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(car->Position(), home);
    const auto after = draw(list);
    // The margin of 6 is well below the 20 asked of the highlight, so a highlight that stays on
    // fails here.
    EXPECT_NEAR(brightness(after, list, home), parked, 6.0f);
    session.Stop();
}

TEST_F(OffscreenGl, TheDeveloperOverlayDrawsOverTheViewOnlyWhenShown) {
    const testing::ScratchDir data("overlay");
    const RunOptions options = ShippedContent(data);
    GameSession session(options);
    ASSERT_TRUE(session.Start()) << session.StartupFailure();
    session.RunFrame(1.0f / 60.0f);

    const RenderTarget target(kScreen);
    // Works on the fixture's shared window and context, which outlive it.
    DevOverlay overlay(_window->Window(), _window->Context());
    // Draws an empty black view with the overlay on top, so any pixel that is not black comes from
    // the overlay. It returns how many there are.
    auto draw = [&] {
        target.Bind();
        DrawList plain;
        plain.clearColour = {0, 0, 0, 1};
        _renderer->Render(plain, {0, 0, kScreen.x, kScreen.y});
        overlay.Draw(session, 16000.0, 0);
        auto pixels = target.ReadPixels();
        RenderTarget::BindDefault();
        if (const char* dump = std::getenv("LOTMERGE_DUMP_PNG")) {
            std::string error;
            // Each call writes to the same name, so the file left at the end shows the overlay
            // open.
            WritePng(std::string(dump) + ".overlay.png", kScreen, pixels, error);
        }
        std::size_t lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0;
        return lit;
    };
    EXPECT_EQ(draw(), 0u) << "hidden: nothing over the view";

    // F1 shows it (the key goes to the overlay, not the game).
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    EXPECT_TRUE(overlay.ProcessEvent(f1));
    EXPECT_TRUE(overlay.Visible());
    draw();  // ImGui lays a new window out in its first frame and shows it from the next
    EXPECT_GT(draw(), 1000u) << "shown: its window covers part of the view";
    session.Stop();
}

}  // namespace
}  // namespace lotmerge::app::gfx
