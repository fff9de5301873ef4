/*
 * Builds draw lists from small canvas scenes and checks the triangles themselves: what they cover,
 * how large they are and which colour their vertices carry. Two helpers read a list as plain index
 * triples, so the fill checks do not depend on how a shape is cut up. The tests share one flow:
 * set up a scene, change a component, call BuildDrawList, then look at the list. The last test
 * also raycasts, because drawing and hit testing must both notice components that come and go
 * between frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CanvasTestSupport.h"

namespace lotmerge::canvas {
namespace {

using testing::Box;
using testing::CanvasScene;

// Sums half the absolute cross product of two edges per triangle, so winding does not matter.
// Overlapping triangles count twice, so a fill that draws over itself comes out too large.
float Area(const DrawList& list) {
    float area = 0.0f;
    // The bound adds to i because size() is unsigned: size() - 2 would wrap to a huge value on an
    // empty list.
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const glm::vec2 a = list.vertices[list.indices[i]].position;
        const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
        const glm::vec2 c = list.vertices[list.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// A point is inside a triangle when it lies on the same side of its three edges. With corners
// (0,0), (4,0), (0,4), the point (1,1) gives 4, 8, 4 and is covered, while (5,1) gives 4, -8, 20
// and is not.
bool Covers(const DrawList& list, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const glm::vec2 a = list.vertices[list.indices[i]].position;
        const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
        const glm::vec2 c = list.vertices[list.indices[i + 2]].position;
        auto side = [&](glm::vec2 u, glm::vec2 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        // A zero sets neither flag, so a point exactly on an edge counts as covered, and either
        // winding works. Points meant to be outside must stay clear of the boundary.
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageDrawTest, FillAmountsCoverTheirShareFromTheirOrigin) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 inside, outside;  // offsets from the rect's centre, 200x100 rect
    };
    // The offsets have y pointing up. The right quarter of the 200-wide rect spans x 50 to 100, so
    // 90 is inside and 20 outside; the bottom 30% of its height spans y -50 to -20, so -40 is
    // inside and 0 outside. The origin number is read per fill method: 0 is the left side for a
    // horizontal fill but the bottom for a radial one.
    const Case cases[] = {
        {"left half", FillMethod::Horizontal, 0, true, 0.5f, {-50, 0}, {50, 0}},
        {"right quarter", FillMethod::Horizontal, 1, true, 0.25f, {90, 0}, {20, 0}},
        {"bottom 30%", FillMethod::Vertical, 0, true, 0.3f, {0, -40}, {0, 0}},
        {"radial quarter from top, clockwise",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {50, 25},
         {-50, 25}},
        {"radial quarter from top, anticlockwise",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         {-50, 25},
         {50, 25}},
        {"radial 0.6 from bottom, clockwise",
         FillMethod::Radial360,
         0,
         true,
         0.6f,
         {-80, 20},
         {60, -30}},
        {"radial nearly full", FillMethod::Radial360, 3, true, 0.99f, {0, -45}, {-99, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanvasScene s;
        Image& image =
            s.AddImage("Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        image.SetType(ImageType::Filled);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        DrawList list;
        s.canvas->BuildDrawList(list);
        // The rect is centred in a 540x960 view at scale 1, so the offsets can be added as pixels.
        const glm::vec2 centre(270, 480);
        EXPECT_TRUE(Covers(list, centre + c.inside));
        EXPECT_FALSE(Covers(list, centre + c.outside));
        // Straight fills grow in proportion to the amount: 0.3 of 20000 is 6000. A radial fill
        // sweeps an angle, and equal angles do not cut equal areas from this rect.
        if (c.method != FillMethod::Radial360) {
            EXPECT_NEAR(Area(list), 200.0f * 100.0f * c.amount, 1e-2f);
        }
    }
    // On a square, fills that end on a corner or a side centre cover exactly their share.
    CanvasScene s;
    Image& dial =
        s.AddImage("Dial", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    dial.SetType(ImageType::Filled);
    dial.SetFillMethod(FillMethod::Radial360);
    // These stops are multiples of 45 degrees, where symmetry makes area follow angle: 0.125
    // covers 50 * 50 / 2 = 1250, an eighth of 10000.
    for (const float amount : {0.125f, 0.25f, 0.5f, 0.75f}) {
        dial.SetFillAmount(amount);
        DrawList list;
        s.canvas->BuildDrawList(list);
        EXPECT_NEAR(Area(list), 10000.0f * amount, 1.0f) << amount;
    }
    dial.SetFillAmount(0.0f);
    DrawList none;
    s.canvas->BuildDrawList(none);
    EXPECT_TRUE(none.indices.empty());
}

TEST(ImageDrawTest, SlicedPanelsKeepTheirCornersAndGroupsFadeThem) {
    Assets assets(256);
    // A 32x32 sprite with 8-pixel borders.
    std::vector<std::uint8_t> pixels(32 * 32 * 4, 255);
    ASSERT_TRUE(assets.AddSpritePixels("panel", {32, 32}, pixels.data(), {8, 8, 8, 8}));
    CanvasScene s({1080, 1920});  // 2 view pixels per canvas unit
    s.canvas->SetAssets(&assets);
    auto& holder = s.Add("Holder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    holder.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // Centred anchors with a (0, 0) pivot put the panel's lower-left corner on the canvas origin,
    // so vertices can be compared with CanvasToScreen({0, 0}).
    Image& panel =
        s.AddImage("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 100}}, &holder);
    panel.SetSprite("panel");
    panel.SetType(ImageType::Sliced);
    panel.SetColor({1, 0, 0, 1});
    DrawList list;
    s.canvas->BuildDrawList(list);
    // Nine slices of two triangles each.
    ASSERT_EQ(list.indices.size(), 9u * 6u);
    // The lower-left corner quad: 8 canvas units = 16 view pixels wide and high.
    const glm::vec2 origin = s.canvas->CanvasToScreen({0, 0});
    EXPECT_EQ(list.vertices[0].position, origin);
    // Vertices 0 and 2 of a quad are opposite corners, so together they give its size.
    EXPECT_EQ(list.vertices[2].position, origin + glm::vec2(16, 16));
    // Colour times the group's opacity.
    EXPECT_EQ(list.vertices[0].rgba[0], 255);
    EXPECT_EQ(list.vertices[0].rgba[1], 0);
    // 255 * 0.5 is 127.5, which rounds to 128.
    EXPECT_EQ(list.vertices[0].rgba[3], 128);
    // A horizontal fill of the same sprite keeps the left cap at its size on the filled part.
    panel.SetType(ImageType::Filled);
    panel.SetFillAmount(0.5f);
    // The used list goes back in and must again hold 54 indices, so a build replaces the old
    // content instead of adding to it.
    s.canvas->BuildDrawList(list);
    ASSERT_EQ(list.indices.size(), 9u * 6u);
    EXPECT_EQ(list.vertices[2].position, origin + glm::vec2(16, 16));
    float right = 0.0f;
    for (const DrawVertex& v : list.vertices)
        right = std::max(right, v.position.x);
    EXPECT_EQ(right, origin.x + 300.0f) << "half of 300 units is 300 px";
    // Hidden (opacity 0) draws nothing.
    holder.GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    s.canvas->BuildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
}

TEST(ImageDrawTest, ComponentsAddedOrRemovedBetweenFramesChangeWhatIsDrawnAndHit) {
    CanvasScene s;
    auto& panel = s.Add("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image& back =
        s.AddImage("Back", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, &panel);
    const glm::vec2 centre = s.canvas->CanvasToScreen({0, 0});
    DrawList list;
    // This build has to run before the group exists; otherwise the test would not show that a
    // later build notices the new component.
    s.canvas->BuildDrawList(list);
    ASSERT_EQ(list.indices.size(), 6u);
    EXPECT_EQ(list.vertices[0].rgba[3], 255);

    // A group arrives on the panel after the elements were looked at: it fades them.
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    s.canvas->BuildDrawList(list);
    ASSERT_EQ(list.indices.size(), 6u);
    EXPECT_EQ(list.vertices[0].rgba[3], 128);
    // A button added later owns the image: a hit on it finds the button.
    EXPECT_EQ(s.canvas->Raycast(centre).button, nullptr);
    // No target is set on the button, so it has to pick up the image on its own object.
    Button& button = back.Object().AddComponent<Button>();
    EXPECT_EQ(s.canvas->Raycast(centre).button, &button);
    EXPECT_EQ(button.TargetGraphic(), &back);

    // Both go again: full opacity, no button.
    s.scene.DestroyImmediate(group);
    s.scene.DestroyImmediate(button);
    s.canvas->BuildDrawList(list);
    ASSERT_EQ(list.indices.size(), 6u);
    EXPECT_EQ(list.vertices[0].rgba[3], 255);
    EXPECT_EQ(s.canvas->Raycast(centre).button, nullptr);
    // The image gone, the element draws nothing and nothing is hit.
    s.scene.DestroyImmediate(back);
    s.canvas->BuildDrawList(list);
    EXPECT_TRUE(list.indices.empty());
    EXPECT_FALSE(s.canvas->Raycast(centre));
}

}  // namespace
}  // namespace lotmerge::canvas
