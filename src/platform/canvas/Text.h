#pragma once
// A text: UTF-8 in one font of the canvas assets, at a size in canvas units (the height from
// the font's descent to its ascent), aligned inside its rect. Lines break at '\n' and, with
// wrap on, between words that would pass the rect's width. Not a raycast target by default.
//
// Template JSON: {"type": "Text", "fields": {"text": "Play", "font": "title", "fontSize": 48,
//   "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "wrap": false, "lineSpacing": 1}}
// Alignments: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
// LowerLeft, LowerCenter, LowerRight.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/canvas/Graphic.h"

namespace lotmerge::canvas {

class Assets;
class Font;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One glyph placed by a text layout: its quad in the rect's local space (canvas units, origin
// at the rect's pivot) and its place in the atlas.
struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas texture coordinates, (0, 0) top-left
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};  // extent of the laid-out lines, canvas units
    int lines = 0;
};

class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& Value() const { return _text; }
    // Cheap when the text is the same as before (no relayout), and allocates nothing then;
    // a new text reuses the old one's storage where it fits.
    void SetText(std::string_view text);
    const std::string& FontName() const { return _font; }
    void SetFont(std::string name);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);

    // Lays the text out for its present rect with `assets`, rasterising at `pixelsPerUnit`
    // (the canvas's scale factor) so glyphs are crisp on the view. Cached until the text, the
    // font, the size, the rect's size or the scale change. Empty without the font.
    const TextLayout& Layout(Assets& assets, float pixelsPerUnit);
    // The size the text needs unwrapped, in canvas units (measured at 1 pixel per unit).
    glm::vec2 PreferredSize(Assets& assets);

    void ReadFields(scene::FieldReader& f) override;

private:
    void Invalidate() { _layoutValid = false; }
    struct Scratch;

    std::string _text;
    std::string _font;
    float _fontSize = 32.0f;
    float _lineSpacing = 1.0f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _wrap = false;

    TextLayout _layout;
    bool _layoutValid = false;
    glm::vec2 _layoutRectSize{-1.0f};
    float _layoutScale = -1.0f;
    std::uint64_t _layoutAtlasEpoch = 0;
    std::unique_ptr<Scratch> _scratch;
};

}  // namespace lotmerge::canvas
