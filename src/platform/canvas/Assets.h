#pragma once
// What the canvas draws with: fonts (TrueType files read with stb_truetype, glyphs rasterised
// on demand into the atlas at the pixel size they are shown at, so text is crisp at every
// window size) and sprites (PNG files read with stb_image, packed into the same atlas), each
// by name. Metrics come from the font files, so text layout is known without any graphics.
//
// The manifest (JSON, comments allowed) names them; paths are relative to the manifest's
// folder unless absolute:
//   { "fonts":   { "title": "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf" },
//     "sprites": { "panel": { "file": "sprites/panel.png", "border": [24, 24, 24, 24],
//                             "pixelsPerUnit": 1 },
//                  "coin":  { "file": "sprites/coin.png" } } }
// A sprite's border (left, bottom, right, top, in sprite pixels) is what a sliced image keeps
// unstretched; pixelsPerUnit says how many sprite pixels make one canvas unit there.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/canvas/Atlas.h"

namespace lotmerge::canvas {

struct Sprite {
    std::string name;
    AtlasRegion region;      // where its pixels sit in the atlas
    glm::vec4 border{0.0f};  // left, bottom, right, top in sprite pixels
    float pixelsPerUnit = 1.0f;
    glm::ivec2 Size() const { return region.size; }
};

// One rasterised glyph at one pixel size. Offsets and advance in pixels; y up from the
// baseline to the bitmap's top edge.
struct Glyph {
    AtlasRegion region;
    glm::vec2 offset{0.0f};  // bitmap's top-left corner relative to the pen (x right, y up)
    float advance = 0.0f;
    bool hasBitmap = false;
};

class Font {
public:
    // Reads a TrueType file; throws std::runtime_error naming the file when it is no font.
    Font(std::string name, std::vector<std::uint8_t> bytes, std::string source);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& Source() const { return _source; }
    // Line metrics at a pixel height (ascent minus descent = pixelHeight), in pixels.
    float Ascent(float pixelHeight) const;
    float Descent(float pixelHeight) const;  // negative: below the baseline
    float LineHeight(float pixelHeight) const;
    // Advance of one codepoint without rasterising, and the kerning between two.
    float Advance(char32_t codepoint, float pixelHeight) const;
    float Kerning(char32_t left, char32_t right, float pixelHeight) const;
    bool HasGlyph(char32_t codepoint) const;

private:
    friend class Assets;
    struct Impl;
    std::string _name;
    std::string _source;
    std::vector<std::uint8_t> _bytes;
    std::unique_ptr<Impl> _impl;
};

// A fault in the manifest or in a file it names: where (a JSON pointer into the manifest, or
// empty for the file as a whole) and what.
struct AssetProblem {
    std::string file;
    std::string pointer;
    std::string message;
};

class Assets {
public:
    explicit Assets(int atlasSize = 2048);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The assets the canvases of this process draw with (nullptr when none are loaded); the
    // composition root sets it. Canvases without their own assets use it.
    static Assets* Current() { return _current; }
    // Unique among all assets of the process, never reused (never 0).
    std::uint64_t Id() const { return _id; }
    static void SetCurrent(Assets* assets) { _current = assets; }

    // Reads a manifest and everything it names; returns every problem (empty when clean).
    // What loaded is kept even when something else failed.
    std::vector<AssetProblem> LoadManifest(const std::filesystem::path& manifest);
    // The same from the manifest's text; `read` returns the bytes of a file the manifest
    // names (its path as written), or nothing when it cannot be read. `file` names the
    // manifest in problems.
    using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
    std::vector<AssetProblem> LoadManifestText(std::string_view text, const std::string& file,
                                               const FileReader& read);
    // Adds one font or sprite directly (tests, tools). False with `error` set on failure.
    bool AddFont(std::string name, const std::filesystem::path& file, std::string& error);
    bool AddFontBytes(std::string name, std::string_view bytes, const std::string& source,
                      std::string& error);
    bool AddSprite(std::string name, const std::filesystem::path& file, glm::vec4 border,
                   float pixelsPerUnit, std::string& error);
    // A PNG (or any picture stb_image reads) from its bytes.
    bool AddSpriteBytes(std::string name, std::string_view bytes, const std::string& source,
                        glm::vec4 border, float pixelsPerUnit, std::string& error);
    bool AddSpritePixels(std::string name, glm::ivec2 size, const std::uint8_t* rgba,
                         glm::vec4 border = glm::vec4(0.0f), float pixelsPerUnit = 1.0f);

    const Font* FindFont(std::string_view name) const;
    const Sprite* FindSprite(std::string_view name) const;
    std::vector<std::string> FontNames() const;
    std::vector<std::string> SpriteNames() const;

    // The glyph of `codepoint` at a whole pixel height, rasterised into the atlas on first
    // use. When the atlas is full every glyph is dropped and rasterised again as needed.
    const Glyph& GetGlyph(const Font& font, char32_t codepoint, int pixelHeight);

    // Moves on whenever glyphs were dropped, so cached text layouts know to redo theirs.
    std::uint64_t GlyphEpoch() const { return _glyphEpoch; }

    Atlas& GetAtlas() { return _atlas; }
    const Atlas& GetAtlas() const { return _atlas; }

private:
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
    std::map<std::string, Sprite, std::less<>> _sprites;
    struct GlyphKey {
        const Font* font;
        char32_t codepoint;
        int pixelHeight;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& k) const;
    };
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> _glyphs;
    Atlas _atlas;
    std::optional<Atlas::MarkState> _glyphMark;  // where glyphs begin (after the sprites)
    std::uint64_t _glyphEpoch = 1;
    std::uint64_t _id;
    static inline std::uint64_t _nextId = 0;
    static inline Assets* _current = nullptr;
};

// Decodes UTF-8; invalid bytes come out as U+FFFD. The second form reuses `out`'s storage.
std::u32string DecodeUtf8(std::string_view text);
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace lotmerge::canvas
