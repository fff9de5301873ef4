/*
 * Checks that faults in UI data are reported with a JSON pointer to the exact spot. The first test
 * parses layout texts into templates and runs CheckLayout against assets holding one sprite and
 * one font. The second writes a manifest to a temporary folder and loads it, expecting a problem
 * per fault while the good font stays usable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CanvasTestSupport.h"
#include "platform/canvas/LayoutCheck.h"
#include "platform/scene/Scene.h"

namespace lotmerge::canvas {
namespace {

TEST(LayoutCheckTest, NamesMissingSpritesFontsAndElementsByPointer) {
    // The layouts below name components by type, so the types are registered before a template is
    // parsed.
    RegisterComponents();
    Assets assets(256);
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(assets.AddSpritePixels("panel", {4, 4}, pixels.data()));
    std::string error;
    ASSERT_TRUE(assets.AddFont("title", testing::kSansFont, error)) << error;

    struct Case {
        const char* what;
        const char* json;
        std::string pointer;  // empty: the layout is clean
    };
    // Array positions in a pointer count from 0, so /children/1/components/1 is the second
    // component of the second child. Where a key is absent, as with the text without a font, the
    // pointer stops at the enclosing fields object.
    const Case cases[] = {
        {"clean",
         R"({"name": "Lobby", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [{"name": "Play", "components": [{"type": "RectTransform"},
              {"type": "Image", "fields": {"sprite": "panel"}},
              {"type": "Button", "fields": {"targetGraphic": "Play"}}],
              "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                {"type": "Text", "fields": {"text": "Play", "font": "title"}}]}]}]})",
         ""},
        {"missing sprite",
         R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "components": [
            {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "pannel"}}]}]})",
         "/children/1/components/1/fields/sprite"},
        {"missing font",
         R"({"name": "A", "components": [{"type": "Text", "fields": {"font": "titel"}}]})",
         "/components/0/fields/font"},
        {"text without a font", R"({"name": "A", "components": [{"type": "Text"}]})",
         "/components/0/fields"},
        {"reference to no element", R"({"name": "A", "children": [{"name": "Play", "components": [
            {"type": "RectTransform"}, {"type": "Button", "fields": {"targetGraphic": "Play/Icon"}}]}]})",
         "/children/0/components/1/fields/targetGraphic"},
        {"bad field value",
         R"({"name": "A", "components": [{"type": "Image", "fields": {"fillAmount": 2}}]})",
         "/components/0/fields/fillAmount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto layout = scene::Template::FromText(c.json, "layout", "ui/layouts/test.json");
        const auto problems = CheckLayout(*layout, assets);
        if (c.pointer.empty()) {
            // The message is evaluated only when the expectation fails, and then the list has a
            // first element.
            EXPECT_TRUE(problems.empty()) << problems.front().message;
        } else {
            // Has to be an ASSERT, since the next line reads element 0.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].pointer, c.pointer) << problems[0].message;
        }
    }
}

TEST(AssetsTest, TheManifestReportsEachBadEntryAndKeepsTheGoodOnes) {
    const auto folder = std::filesystem::temp_directory_path() / "canvas-assets-test";
    std::filesystem::create_directories(folder);
    {
        // The stream lives in its own block so that the file is flushed and closed before
        // LoadManifest reads it.
        std::ofstream m(folder / "assets.json");
        m << R"({ // comments are fine
          "fonts": {"title": ")"
          << testing::kSansFont << R"(", "broken": "assets.json"},
          "sprites": {"coin": {"file": "nothere.png"}, "odd": {"file": "x.png", "border": [1, 2]},
                      "extra": {"file": "x.png", "tint": 1}}})";
    }
    Assets assets(256);
    const auto problems = assets.LoadManifest(folder / "assets.json");
    std::vector<std::string> pointers;
    for (const auto& p : problems)
        pointers.push_back(p.pointer);
    // Fonts come before sprites, and the sprites follow name order, not file order: extra is
    // reported before odd. One entry can yield two problems, as extra does for its unknown key and
    // its absent file, while odd reports only its two-number border. The broken font names a file
    // that exists but is no font.
    EXPECT_EQ(pointers, (std::vector<std::string>{"/fonts/broken", "/sprites/coin/file",
                                                  "/sprites/extra/tint", "/sprites/extra/file",
                                                  "/sprites/odd/border"}));
    EXPECT_NE(assets.FindFont("title"), nullptr);
    EXPECT_EQ(assets.FindFont("broken"), nullptr);
    // Reached even after a failed check, because EXPECT does not leave the test.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lotmerge::canvas
