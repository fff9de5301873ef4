/*
 * Turns a UTF-8 string into glyph quads in the rect's local space and keeps the result until
 * something it depends on changes. The setters drop the cached layout; Layout decodes the text,
 * breaks it into lines measured in pixels, places the glyphs from the top line down and divides
 * back to canvas units. PreferredSize shares the decoding and breaking but leaves the cached
 * layout alone. Both refill the same scratch buffers, so neither can rely on their earlier
 * contents.
 */
#include "platform/canvas/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Assets.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::canvas {

struct Line {
    std::size_t begin, end;  // codepoint range
    float width;             // pixels
};

struct Text::Scratch {
    std::u32string codepoints;
    std::vector<Line> lines;
};

Text::Text() : Graphic(false), _scratch(std::make_unique<Scratch>()) {}
Text::~Text() = default;

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    Invalidate();
}

void Text::SetFont(std::string name) {
    if (name == _font) return;
    _font = std::move(name);
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = std::max(size, 0.0f);
    Invalidate();
}

void Text::SetAlignment(TextAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    Invalidate();
}

void Text::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    Invalidate();
}

namespace {

float RunWidth(const Font& font, const std::u32string& text, std::size_t begin, std::size_t end,
               float px) {
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        w += font.Advance(text[i], px);
        // Kerning counts only between two characters of the range, so a line's width leaves out
        // the pair formed with whatever follows it.
        if (i + 1 < end) w += font.Kerning(text[i], text[i + 1], px);
    }
    return w;
}

// Breaks at '\n' and, when maxWidth > 0, before a word that would pass it (a single word
// wider than the line stays whole).
void BreakLines(const Font& font, const std::u32string& text, float px, float maxWidth,
                std::vector<Line>& lines) {
    lines.clear();
    std::size_t start = 0;
    // i runs one past the last character so that the end of the text closes a paragraph as '\n'
    // does. Empty text gives one line and "a\n" gives two, so lines is never empty afterwards.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') continue;
        // One paragraph: [start, i).
        std::size_t lineBegin = start;
        if (maxWidth > 0.0f) {
            std::size_t lastBreak = std::u32string::npos;
            for (std::size_t k = start; k < i; ++k) {
                if (text[k] == U' ') lastBreak = k;
                // The width includes character k, but the break goes back to the last space, which
                // ends up in neither line. With unkerned 10 px characters and maxWidth 45, "aa bb
                // cc" reaches 50 at k = 4 and breaks at 2: the line is [0, 2), 20 px wide, and the
                // next begins at 3. Requiring lastBreak > lineBegin avoids an empty line before a
                // leading space.
                if (lastBreak != std::u32string::npos && lastBreak > lineBegin &&
                    RunWidth(font, text, lineBegin, k + 1, px) > maxWidth) {
                    lines.push_back(
                        {lineBegin, lastBreak, RunWidth(font, text, lineBegin, lastBreak, px)});
                    lineBegin = lastBreak + 1;
                    lastBreak = std::u32string::npos;
                }
            }
        }
        lines.push_back({lineBegin, i, RunWidth(font, text, lineBegin, i, px)});
        start = i + 1;
    }
}

}  // namespace

const TextLayout& Text::Layout(Assets& assets, float pixelsPerUnit) {
    const RectTransform* rect = GetRect();
    const canvas::Rect local = rect ? rect->LocalRect() : canvas::Rect{};
    const float scale = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    // Texture coordinates hold for one glyph epoch, so a new epoch forces a relayout even when
    // nothing about the text changed.
    if (_layoutValid && _layoutRectSize == local.size && _layoutScale == scale &&
        _layoutAtlasEpoch == assets.GlyphEpoch())
        return _layout;

    // GetGlyph can change the atlas while quads are being placed, leaving earlier ones with
    // outdated texture coordinates. A changed epoch therefore starts the pass over, once at most.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t epoch = assets.GlyphEpoch();
        _layout.glyphs.clear();  // keeps its storage
        _layout.size = glm::vec2(0.0f);
        _layout.lines = 0;
        const Font* font = assets.FindFont(_font);
        if (font && !_text.empty() && _fontSize > 0.0f) {
            // Measuring and rasterising share this whole pixel size: 32.3 units at scale 1.5 is
            // 48.45, so 48.
            const int px = std::max(1, static_cast<int>(std::lround(_fontSize * scale)));
            const float pxf = static_cast<float>(px);
            // Scratch kept between layouts: a count-up relays out every frame.
            std::u32string& text = _scratch->codepoints;
            std::vector<Line>& lines = _scratch->lines;
            DecodeUtf8(_text, text);
            BreakLines(*font, text, pxf, _wrap ? local.size.x * scale : 0.0f, lines);
            const float ascent = font->Ascent(pxf);
            const float descent = font->Descent(pxf);
            const float lineHeight = font->LineHeight(pxf) * _lineSpacing;
            const float blockHeight =
                ascent - descent + lineHeight * static_cast<float>(lines.size() - 1);
            const glm::vec2 box = local.size * scale;  // the rect in pixels, from its min corner
            // Relies on the enum order, three columns to a row: MiddleRight is 5, giving column 2
            // and row 1.
            const int column = static_cast<int>(_alignment) % 3;
            const int row = static_cast<int>(_alignment) / 3;
            // y runs up from the rect's bottom edge. A 40 px block in a 100 px box has its top at
            // 100, 70 or 40 for the upper, middle and lower rows.
            float top = box.y;
            if (row == 1) top = (box.y + blockHeight) * 0.5f;
            if (row == 2) top = blockHeight;
            float baseline = std::round(top - ascent);
            const glm::vec2 uvScale(1.0f / static_cast<float>(assets.GetAtlas().Size()));
            float widest = 0.0f;
            for (const Line& line : lines) {
                widest = std::max(widest, line.width);
                float pen = 0.0f;
                // A line wider than the box gets a negative start: centred, 140 px in 100 starts
                // at -20 and overhangs both sides equally.
                if (column == 1) pen = (box.x - line.width) * 0.5f;
                if (column == 2) pen = box.x - line.width;
                pen = std::round(pen);
                for (std::size_t i = line.begin; i < line.end; ++i) {
                    const char32_t cp = text[i];
                    const Glyph& g = assets.GetGlyph(*font, cp, px);
                    if (g.hasBitmap) {
                        // Only the quad's left edge is snapped to a whole pixel; pen keeps its
                        // fraction, so rounding errors do not add up along the line.
                        const glm::vec2 topLeft(std::round(pen + g.offset.x),
                                                baseline + g.offset.y);
                        const glm::vec2 size(g.region.size);
                        PlacedGlyph placed;
                        // topLeft.y is the quad's upper edge, so the height comes off for min.
                        // Adding local.min moves the origin from the rect's corner to its pivot.
                        placed.min = glm::vec2(topLeft.x, topLeft.y - size.y) / scale + local.min;
                        placed.max = glm::vec2(topLeft.x + size.x, topLeft.y) / scale + local.min;
                        placed.uvMin = glm::vec2(g.region.origin) * uvScale;
                        placed.uvMax = glm::vec2(g.region.origin + g.region.size) * uvScale;
                        _layout.glyphs.push_back(placed);
                    }
                    pen += g.advance;
                    if (i + 1 < line.end) pen += font->Kerning(cp, text[i + 1], pxf);
                }
                baseline -= std::round(lineHeight);
            }
            _layout.size = glm::vec2(widest, blockHeight) / scale;
            _layout.lines = static_cast<int>(lines.size());
        }
        if (assets.GlyphEpoch() == epoch) break;  // no glyph was dropped on the way
    }
    _layoutValid = true;
    _layoutRectSize = local.size;
    _layoutScale = scale;
    _layoutAtlasEpoch = assets.GlyphEpoch();
    return _layout;
}

glm::vec2 Text::PreferredSize(Assets& assets) {
    const Font* font = assets.FindFont(_font);
    if (!font || _text.empty() || _fontSize <= 0.0f) return glm::vec2(0.0f);
    std::u32string& text = _scratch->codepoints;
    std::vector<Line>& lines = _scratch->lines;
    DecodeUtf8(_text, text);
    BreakLines(*font, text, _fontSize, 0.0f, lines);
    float widest = 0.0f;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    const float height =
        font->Ascent(_fontSize) - font->Descent(_fontSize) +
        font->LineHeight(_fontSize) * _lineSpacing * static_cast<float>(lines.size() - 1);
    return {widest, height};
}

void Text::ReadFields(scene::FieldReader& f) {
    ReadGraphicFields(f);
    f.Read("text", _text);
    f.Read("font", _font);
    // Written as a negated range so that NaN fails too.
    if (f.Read("fontSize", _fontSize) && !(_fontSize > 0.0f && _fontSize <= 1000.0f))
        f.Fail("fontSize", "must be above 0 and at most 1000 canvas units");
    if (f.Read("lineSpacing", _lineSpacing) && !(_lineSpacing > 0.0f))
        f.Fail("lineSpacing", "must be > 0");
    f.ReadEnum("alignment", _alignment,
               {{"UpperLeft", TextAlignment::UpperLeft},
                {"UpperCenter", TextAlignment::UpperCenter},
                {"UpperRight", TextAlignment::UpperRight},
                {"MiddleLeft", TextAlignment::MiddleLeft},
                {"MiddleCenter", TextAlignment::MiddleCenter},
                {"MiddleRight", TextAlignment::MiddleRight},
                {"LowerLeft", TextAlignment::LowerLeft},
                {"LowerCenter", TextAlignment::LowerCenter},
                {"LowerRight", TextAlignment::LowerRight}});
    f.Read("wrap", _wrap);
    // The fields were read past the setters, so the cache is dropped here.
    Invalidate();
}

}  // namespace lotmerge::canvas
