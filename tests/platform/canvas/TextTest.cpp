#include <gtest/gtest.h>

#include <cmath>

#include "CanvasTestSupport.h"

namespace lotmerge::canvas {
namespace {

using testing::Box;
using testing::CanvasScene;

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(assets.AddFont("numbers", testing::kSansFont, error)) << error;
    }
    Assets assets{1024};
};

TEST_F(TextTest, MetricsAndAlignmentAreKnownWithoutGraphics) {
    CanvasScene s;
    s.canvas->SetAssets(&assets);
    auto& o = s.Add("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
    Text& text = o.AddComponent<Text>();
    text.SetFont("numbers");
    text.SetFontSize(40);
    text.SetText("1234");
    const glm::vec2 preferred = text.PreferredSize(assets);
    EXPECT_NEAR(preferred.y, 40.0f, 0.01f);
    EXPECT_GT(preferred.x, 60.0f);  // four digits of a 40-unit font
    EXPECT_LT(preferred.x, 120.0f);
    // A longer text is wider; a digit is as wide as any other in this face.
    text.SetText("12345678");
    EXPECT_NEAR(text.PreferredSize(assets).x, 2.0f * preferred.x, 1.0f);
    text.SetText("1234");

    struct Case {
        TextAlignment alignment;
        float left, bottom;  // expected ink box corner, local units from the rect's pivot
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, -200.0f, std::nan("")},
        {TextAlignment::MiddleCenter, -preferred.x / 2, std::nan("")},
        {TextAlignment::LowerRight, 200.0f - preferred.x, -50.0f},
    };
    for (const Case& c : cases) {
        text.SetAlignment(c.alignment);
        const TextLayout& layout = text.Layout(assets, 1.0f);
        ASSERT_EQ(layout.glyphs.size(), 4u);
        EXPECT_EQ(layout.lines, 1);
        float left = 1e9f, bottom = 1e9f, top = -1e9f;
        for (const PlacedGlyph& g : layout.glyphs) {
            left = std::min(left, g.min.x);
            bottom = std::min(bottom, g.min.y);
            top = std::max(top, g.max.y);
        }
        // Glyph boxes start at the pen within a pixel or two of side bearing.
        EXPECT_NEAR(left, c.left, 5.0f) << static_cast<int>(c.alignment);
        if (!std::isnan(c.bottom)) {
            EXPECT_GE(bottom, c.bottom - 1.0f);
        }
        EXPECT_LE(top, 50.0f + 1.0f);
        EXPECT_GE(bottom, -50.0f - 1.0f);
    }
}

TEST_F(TextTest, GlyphsLandOnWholeViewPixelsAtEverySize) {
    for (const glm::ivec2 view :
         {glm::ivec2(540, 960), glm::ivec2(811, 1442), glm::ivec2(1080, 1920)}) {
        CanvasScene s(view);
        s.canvas->SetAssets(&assets);
        // An odd position, so the rect's corner is not on a pixel.
        auto& o =
            s.Add("Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.7f}, {300, 80}});
        Text& text = o.AddComponent<Text>();
        text.SetFont("numbers");
        text.SetFontSize(36);
        text.SetText("Day 12");
        DrawList list;
        s.canvas->BuildDrawList(list);
        ASSERT_EQ(list.indices.size(), 5u * 6u) << view.x;  // the space has no bitmap
        const float scale = s.canvas->ScaleFactor();
        for (const DrawVertex& v : list.vertices) {
            EXPECT_EQ(v.position.x, std::round(v.position.x));
            EXPECT_EQ(v.position.y, std::round(v.position.y));
        }
        // Rasterised at the pixel size shown: 'y' (x-height plus descender) is about two
        // thirds of the font size high, in view pixels.
        float tallest = 0.0f;
        for (std::size_t q = 0; q < list.vertices.size(); q += 4)
            tallest =
                std::max(tallest, list.vertices[q + 2].position.y - list.vertices[q].position.y);
        EXPECT_NEAR(tallest, 24.0f * scale, 3.0f * scale) << view.x;
    }
}

TEST_F(TextTest, WrapBreaksBetweenWordsAndNewlinesAlways) {
    CanvasScene s;
    s.canvas->SetAssets(&assets);
    auto& o = s.Add("Body", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 300}});
    Text& text = o.AddComponent<Text>();
    text.SetFont("numbers");
    text.SetFontSize(20);
    text.SetText("11 22 33 44 55\n66");
    EXPECT_EQ(text.Layout(assets, 1.0f).lines, 2);
    text.SetWrap(true);
    const TextLayout& wrapped = text.Layout(assets, 1.0f);
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.x, 120.0f);
}

TEST_F(TextTest, AGlyphLargerThanTheAtlasIsSkippedNotRasterised) {
    Assets small(256);
    std::string error;
    ASSERT_TRUE(small.AddFont("numbers", testing::kSansFont, error)) << error;
    const Font& font = *small.FindFont("numbers");
    EXPECT_TRUE(small.GetGlyph(font, U'8', 40).hasBitmap);
    const Glyph& huge = small.GetGlyph(font, U'8', 100000);
    EXPECT_FALSE(huge.hasBitmap);
    EXPECT_GT(huge.advance, 1000.0f);  // its metrics still hold
}

TEST(Utf8Test, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("Ab"), U"Ab");
    EXPECT_EQ(DecodeUtf8("\xC3\xA9\xE2\x82\xAC"), U"\u00E9\u20AC");
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x9A\x97"), U"\U0001F697");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");
    EXPECT_EQ(DecodeUtf8("\xFFz"), U"\uFFFDz");
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), U"\uFFFD(\uFFFD");
}

}  // namespace
}  // namespace lotmerge::canvas
