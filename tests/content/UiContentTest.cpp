// The user interface's content: the assets manifest and the layouts, each fault at its file,
// line and JSON pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/ContentFixture.h"
#include "platform/canvas/Assets.h"
#include "platform/scene/Template.h"

namespace lotmerge::Content {
namespace {

// Content without faults for the tests to start from: the small fixture content plus a real
// sprite, an assets manifest and one layout that uses both of the manifest's names.
MemorySource WithUi() {
    MemorySource source = Testing::SmallContent();
    // Read in binary mode so that the image bytes arrive unchanged on platforms that translate
    // line endings.
    std::ifstream png(std::string(LOTMERGE_SOURCE_DIR) + "/content/ui/sprites/panel.png",
                      std::ios::binary);
    source.Set("ui/sprites/panel.png",
               std::string(std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()));
    // Sprite paths are relative to the ui folder: sprites/panel.png here is the entry
    // ui/sprites/panel.png set above. The font is named by an absolute path, so the test needs
    // that font on the machine.
    source.Set("ui/assets.json", R"({
"fonts": {"title": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
"sprites": {"panel": {"file": "sprites/panel.png", "border": [24, 24, 24, 24]}}})");
    source.Set("ui/layouts/lobby.json", R"({"name": "Lobby",
"components": [{"type": "RectTransform"}, {"type": "Canvas"}],
"children": [{"name": "Play", "components": [{"type": "RectTransform"},
  {"type": "Image", "fields": {"sprite": "panel", "type": "Sliced"}}, {"type": "Button"}],
  "children": [{"name": "Label", "components": [{"type": "RectTransform"},
    {"type": "Text", "fields": {"text": "Play", "font": "title"}}]}]}]})");
    return source;
}

TEST(UiContentTest, TheShippedKindOfUserInterfaceLoadsClean) {
    const LoadResult result = ContentLoader::Load(WithUi());
    // The streamed message is evaluated just on failure, so front() is not called on an empty list
    // of lines.
    ASSERT_TRUE(result.Report.All().empty()) << result.Report.Lines().front();
    ASSERT_NE(result.Ui.Assets, nullptr);
    EXPECT_NE(result.Ui.Assets->FindFont("title"), nullptr);
    EXPECT_EQ(result.Ui.Assets->FindSprite("panel")->Size(), glm::ivec2(64, 64));
    ASSERT_EQ(result.Ui.Layouts.size(), 1u);
    EXPECT_EQ(result.Ui.Layouts[0].Layout->Root().name, "Lobby");
    // No ui/ at all: no user interface, and nothing wrong.
    const LoadResult bare = ContentLoader::Load(Testing::SmallContent());
    EXPECT_TRUE(bare.Ok());
    EXPECT_EQ(bare.Ui.Assets, nullptr);
}

TEST(UiContentTest, EachFaultIsNamedAtItsPlace) {
    // The text replaces the file or adds it next to the lobby layout, which stays in place. The
    // expected string is a whole report line and is compared exactly.
    struct Case {
        const char* what;
        const char* file;
        std::optional<std::string> text;  // nullopt: removed
        std::string expected;
    };
    const Case cases[] = {
        {"missing sprite", "ui/layouts/hud.json", R"({"name": "Hud", "children": [
{"name": "Coin", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "coin"}}]}]})",
         "content/ui/layouts/hud.json:2:99: error: /children/0/components/1/fields/sprite: no "
         "sprite \"coin\" in the canvas assets"},
        {"missing font", "ui/layouts/hud.json", R"({"name": "Hud", "components": [
{"type": "Text", "fields": {"font": "numbers"}}]})",
         "content/ui/layouts/hud.json:2:37: error: /components/0/fields/font: no font "
         "\"numbers\" in the canvas assets"},
        {"element that is not there", "ui/layouts/hud.json", R"({"name": "Hud", "children": [
{"name": "Play", "components": [{"type": "Button", "fields": {"targetGraphic": "Play/Icon"}}]}]})",
         "content/ui/layouts/hud.json:2:80: error: /children/0/components/0/fields/targetGraphic: "
         "no object at path 'Play/Icon'"},
        {"component type nobody knows", "ui/layouts/hud.json", R"({"name": "Hud", "components": [
{"type": "Imgae"}]})",
         "content/ui/layouts/hud.json:2:1: error: /components/0: unknown component type"},
        {"sprite file missing", "ui/assets.json", R"({"sprites": {
"coin": {"file": "sprites/coin.png"}}})",
         "content/ui/assets.json:2:18: error: /sprites/coin/file: cannot read sprites/coin.png"},
        {"layouts without assets", "ui/assets.json", std::nullopt,
         "content/ui/assets.json: error: missing: the layouts in ui/layouts name their fonts and "
         "sprites here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh source for each case keeps one fault from showing up in the next.
        MemorySource source = WithUi();
        if (c.text) {
            source.Set(c.file, *c.text);
        } else {
            source.Remove(c.file);
        }
        const LoadResult result = ContentLoader::Load(source);
        const std::vector<std::string> lines = result.Report.Lines();
        std::string all;
        for (const std::string& line : lines)
            all += "\n  " + line;
        // The expected line just has to be among those reported, because one fault can bring
        // others: the manifest with the missing sprite file also no longer defines the panel and
        // title that the lobby layout uses.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
            << "expected: " << c.expected << "\ngot:" << all;
        // A fault must also make the load as a whole fail, not merely add a line to the report.
        EXPECT_FALSE(result.Ok());
    }
}

}  // namespace
}  // namespace lotmerge::Content
