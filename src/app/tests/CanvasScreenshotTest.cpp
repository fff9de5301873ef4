#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Picture.h"
#include "RunBinary.h"

namespace lotmerge::app {
namespace {

using testing::RunLotmerge;
using testing::ScratchDir;

// A dark panel in the middle of the screen with a big white "88" in it, and a bar filled
// halfway in red below it: positions in canvas units, 1 unit = 1 screenshot pixel.
constexpr const char* kLayout = R"({"name": "Probe",
"components": [{"type": "RectTransform"}, {"type": "Canvas"}],
"children": [
  {"name": "Panel", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
    {"type": "Image", "fields": {"sprite": "panel", "type": "Sliced", "color": [0, 0, 0.5, 1]}}],
   "children": [{"name": "Value", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Text", "fields": {"text": "88", "font": "numbers", "fontSize": 120,
                                "color": [1, 1, 1, 1]}}]}]},
  {"name": "Bar", "components": [
    {"type": "RectTransform", "fields": {"anchoredPosition": [0, -200], "sizeDelta": [300, 40]}},
    {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.5, "color": [1, 0, 0, 1]}}]}]})";

TEST(CanvasScreenshotTest, TheCanvasIsDrawnOverTheWorldWithItsTexts) {
    ScratchDir dir("canvas-shot");
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(std::string(LOTMERGE_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(content / "ui/layouts");
    dir.Write("content/ui/layouts/zz_probe.json", kLayout);
    const std::string png = dir.File("shot.png");
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--frames", "3", "--content", content.string(), "--screenshot",
                     png, "--data-dir", dir.File("data")},
                    {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    if (r.status == 1 && r.err.find("cannot take the screenshot") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL (EGL) device: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;

    testing::Picture pic;
    std::string why;
    ASSERT_TRUE(testing::LoadPicture(png, pic, why)) << why;
    ASSERT_EQ(pic.width, 540);

    // The panel spans x 70..470, y 380..580 of the picture (its centre is the view's).
    auto isPanel = [](const std::uint8_t* p) {
        return p[0] < 10 && p[1] < 10 && p[2] > 115 && p[2] < 140;
    };
    auto isWhite = [](const std::uint8_t* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; };
    EXPECT_TRUE(isPanel(pic.At(90, 400))) << "lower-left inside the panel";
    EXPECT_TRUE(isPanel(pic.At(450, 560))) << "upper-right inside the panel";
    EXPECT_FALSE(isPanel(pic.At(60, 370))) << "outside the panel";
    // The text: white ink inside the panel's middle, none outside it; mostly solid pixels
    // with a thin anti-aliased rim (crisp, not blurred by scaling).
    int white = 0, ink = 0;
    for (int y = 380; y < 580; ++y)
        for (int x = 70; x < 470; ++x) {
            const std::uint8_t* p = pic.At(x, y);
            if (isWhite(p)) ++white;
            if (!isPanel(p)) ++ink;
        }
    EXPECT_GT(white, 2000) << "two 120-unit digits";
    EXPECT_LT(ink, 400 * 200 / 2);
    EXPECT_GT(white * 2, ink - white) << "edges outnumber solid ink: the text is blurred";
    // The bar is filled from the left, half way: x 120..270 red, 270..420 not.
    auto isRed = [](const std::uint8_t* p) { return p[0] > 240 && p[1] < 20 && p[2] < 20; };
    EXPECT_TRUE(isRed(pic.At(130, 280)));
    EXPECT_TRUE(isRed(pic.At(260, 280)));
    EXPECT_FALSE(isRed(pic.At(280, 280)));
    EXPECT_FALSE(isRed(pic.At(410, 280)));
}

}  // namespace
}  // namespace lotmerge::app
