#include <gtest/gtest.h>

#include "CanvasTestSupport.h"
#include "platform/scene/Transform.h"

namespace lotmerge::canvas {
namespace {

using testing::Box;
using testing::CanvasScene;
using testing::ExpectRect;

TEST(CanvasScalerTest, FitsThePortraitReferenceToTheView) {
    struct Case {
        glm::ivec2 view;
        float match;
        float scale;
        glm::vec2 size;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, 1.0f, {540, 960}},
        {{1080, 1920}, 0.5f, 2.0f, {540, 960}},
        {{270, 480}, 1.0f, 0.5f, {540, 960}},
        {{1080, 960}, 0.0f, 2.0f, {540, 480}},   // width matched: a wide view is short
        {{1080, 960}, 1.0f, 1.0f, {1080, 960}},  // height matched: a wide view is wide
        {{1080, 960}, 0.5f, std::sqrt(2.0f), {1080 / std::sqrt(2.0f), 960 / std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        CanvasScene s(c.view);
        s.canvas->SetMatchWidthOrHeight(c.match);
        SCOPED_TRACE(std::to_string(c.view.x) + "x" + std::to_string(c.view.y));
        EXPECT_NEAR(s.canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(s.canvas->Size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(s.canvas->Size().y, c.size.y, 1e-2f);
    }
}

TEST(RectTransformTest, AnchorsPlaceRectsAtEveryViewSize) {
    // Canvas sizes 540x960 (reference) and 1080x960 matched on height (twice as wide).
    for (const glm::ivec2 view : {glm::ivec2(540, 960), glm::ivec2(1080, 960)}) {
        CanvasScene s(view);
        s.canvas->SetMatchWidthOrHeight(1.0f);
        const glm::vec2 half = s.canvas->Size() * 0.5f;
        // A bar along the top edge, 20 in from the sides, 100 high.
        auto& top = s.Add("Top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 100}});
        // A 80x80 box pinned 10 from the bottom-right corner.
        auto& corner = s.Add("Corner", {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 80}});
        // A child stretched over the right half of the top bar.
        auto& half_ = s.Add("Half", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &top);
        // A centred box with an offset.
        auto& centre =
            s.Add("Centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}});
        s.canvas->Layout();
        const std::string at = std::to_string(view.x);
        const auto& rTop = top.GetComponent<RectTransform>()->CanvasRect();
        ExpectRect(rTop, {-half.x + 20, half.y - 100}, {2 * half.x - 40, 100},
                   ("top " + at).c_str());
        ExpectRect(corner.GetComponent<RectTransform>()->CanvasRect(), {half.x - 90, -half.y + 10},
                   {80, 80}, ("corner " + at).c_str());
        ExpectRect(half_.GetComponent<RectTransform>()->CanvasRect(),
                   {rTop.min.x + rTop.size.x / 2, rTop.min.y}, {rTop.size.x / 2, 100},
                   ("half " + at).c_str());
        ExpectRect(centre.GetComponent<RectTransform>()->CanvasRect(), {-20, -65}, {100, 50},
                   ("centre " + at).c_str());
        // World positions of elements are canvas units from the centre.
        EXPECT_NEAR(centre.GetTransform().Position().x, 30.0f, 1e-4f);
        EXPECT_NEAR(centre.GetTransform().Position().y, -40.0f, 1e-4f);
    }
}

TEST(RectTransformTest, OffsetsSizesAndScaleFollowTheirDefinitions) {
    CanvasScene s;
    auto& o = s.Add("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}});
    auto& r = *o.GetComponent<RectTransform>();
    EXPECT_EQ(r.Size(), glm::vec2(440, 760));
    r.SetOffsetMin({10, 20});  // lower-left edge 10 and 20 in from the anchors
    r.SetOffsetMax({-30, -40});
    EXPECT_EQ(r.Size(), glm::vec2(500, 900));
    EXPECT_EQ(r.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r.OffsetMax(), glm::vec2(-30, -40));
    r.SetSizeWithCurrentAnchors({200, 100});
    EXPECT_EQ(r.Size(), glm::vec2(200, 100));
    // Scale about the pivot: a 200x100 rect at scale 0.5 is 100x50 round the same centre.
    o.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    s.canvas->Layout();
    const Rect placed = r.CanvasRect();
    EXPECT_NEAR(placed.size.x, 100.0f, 1e-4f);
    EXPECT_NEAR(placed.size.y, 50.0f, 1e-4f);
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(-10, -10));
    EXPECT_NEAR(placed.Center().x, -10.0f, 1e-4f);
    EXPECT_NEAR(placed.Center().y, -10.0f, 1e-4f);
}

TEST(RectTransformTest, APositionSetThroughTheTransformBecomesTheAnchoredPosition) {
    CanvasScene s;
    auto& o = s.Add("Coin", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {40, 40}});
    auto& r = *o.GetComponent<RectTransform>();
    s.canvas->Layout();
    o.GetTransform().SetPosition({100, 200, 0});  // canvas units from the centre
    s.canvas->Layout();
    EXPECT_NEAR(r.CanvasRect().Center().x, 100.0f, 1e-4f);
    EXPECT_NEAR(r.CanvasRect().Center().y, 200.0f, 1e-4f);
    // Anchored at the top-right corner (270, 480): the offset from it.
    EXPECT_NEAR(r.AnchoredPosition().x, -170.0f, 1e-4f);
    EXPECT_NEAR(r.AnchoredPosition().y, -280.0f, 1e-4f);
    // A resized view keeps the anchored position, so the coin follows its corner.
    s.canvas->SetViewSize({1080, 960});
    s.canvas->SetMatchWidthOrHeight(1.0f);
    s.canvas->Layout();
    EXPECT_NEAR(r.CanvasRect().Center().x, 540.0f - 170.0f, 1e-4f);
}

TEST(CanvasConversionTest, TheViewCentreIsTheCanvasOriginAndCornersHalfItsSize) {
    CanvasScene s({1080, 1920});
    EXPECT_EQ(s.canvas->ViewportToCanvas({0.5f, 0.5f}), glm::vec2(0.0f));
    EXPECT_EQ(s.canvas->ViewportToCanvas({1.0f, 1.0f}), glm::vec2(270, 480));
    EXPECT_EQ(s.canvas->ScreenToCanvas({0, 0}), glm::vec2(-270, -480));
    EXPECT_EQ(s.canvas->CanvasToScreen({270, 480}), glm::vec2(1080, 1920));
    // Through a camera: identity view-projection maps clip space straight to the viewport.
    const glm::vec3 v = WorldToViewport(glm::mat4(1.0f), {0.5f, -0.5f, 0.0f});
    EXPECT_EQ(glm::vec2(v), glm::vec2(0.75f, 0.25f));
}

}  // namespace
}  // namespace lotmerge::canvas
