/*
 * Loads fonts and sprites from files, from bytes or through a JSON manifest, and packs sprites and
 * rasterised glyphs into one atlas. The file versions read the bytes and pass them to the byte
 * versions, which the manifest loader also uses, so checks and messages are shared. Sprites occupy
 * the front of the atlas and glyphs follow from a mark, which lets the glyphs be thrown away and
 * redrawn on demand. Each time that happens the glyph epoch goes up, since earlier glyph regions
 * no longer hold. UTF-8 decoding for text is here too.
 */
#include "platform/canvas/Assets.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fmt/core.h>
#include <stb_image.h>
#include <stb_truetype.h>
#include <nlohmann/json.hpp>

#include "platform/storage/Files.h"

namespace lotmerge::canvas {

// The parsed font tables. The stb info keeps a pointer into the font's bytes instead of a copy, so
// _bytes must stay unchanged for as long as this is used.
struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    mutable std::unordered_map<char32_t, int> glyphIndex;
    // Remembers the glyph index of each code point looked up, including 0 for those the font
    // lacks, so the font's character map is searched once per code point. The cache is mutable
    // because const measuring methods fill it.
    int Index(char32_t cp) const {
        auto it = glyphIndex.find(cp);
        if (it != glyphIndex.end()) return it->second;
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        glyphIndex.emplace(cp, index);
        return index;
    }
    // Pixels per font unit, chosen so that ascent to descent spans pixelHeight. Descent is
    // normally negative: with ascent 1500 and descent -500, a height of 20 gives 20 / 2000 = 0.01.
    float Scale(float pixelHeight) const {
        return pixelHeight / static_cast<float>(ascent - descent);
    }
};

// Throws when the bytes cannot be used, so a constructed Font has valid tables and metrics.
// AddFontBytes turns the exception into an error message.
Font::Font(std::string name, std::vector<std::uint8_t> bytes, std::string source)
    : _name(std::move(name)),
      _source(std::move(source)),
      _bytes(std::move(bytes)),
      _impl(std::make_unique<Impl>()) {
    // Empty input gets -1 without calling stb, which would read the header from the data pointer.
    const int offset = _bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(_bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&_impl->info, _bytes.data(), offset))
        throw std::runtime_error(fmt::format("{} is not a TrueType font", _source));
    stbtt_GetFontVMetrics(&_impl->info, &_impl->ascent, &_impl->descent, &_impl->lineGap);
    // Scale divides by this difference, so zero or less is refused here once instead of at each
    // measurement.
    if (_impl->ascent - _impl->descent <= 0)
        throw std::runtime_error(fmt::format("{} has no usable line metrics", _source));
}

// Defined here because the unique_ptr needs the complete Impl type to delete it.
Font::~Font() = default;

float Font::Ascent(float px) const {
    return static_cast<float>(_impl->ascent) * _impl->Scale(px);
}
float Font::Descent(float px) const {
    return static_cast<float>(_impl->descent) * _impl->Scale(px);
}
// Adds the font's line gap to the ascent-to-descent span, so it can exceed px. With ascent 1500,
// descent -500 and a gap of 200, 20 px gives 2200 * 0.01 = 22.
float Font::LineHeight(float px) const {
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * _impl->Scale(px);
}
float Font::Advance(char32_t cp, float px) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, _impl->Index(cp), &advance, &bearing);
    return static_cast<float>(advance) * _impl->Scale(px);
}
// The adjustment depends on the order of the pair and is added to the left glyph's advance; it is
// often negative.
float Font::Kerning(char32_t left, char32_t right, float px) const {
    return static_cast<float>(
               stbtt_GetGlyphKernAdvance(&_impl->info, _impl->Index(left), _impl->Index(right))) *
           _impl->Scale(px);
}
// Glyph index 0 is TrueType's missing glyph, which stb returns for an unmapped code point.
bool Font::HasGlyph(char32_t cp) const {
    return _impl->Index(cp) != 0;
}

std::size_t Assets::GlyphKeyHash::operator()(const GlyphKey& k) const {
    std::size_t h = std::hash<const void*>{}(k.font);
    // Shifting the code point by 12 bits keeps it clear of pixel heights below 4096, so the same
    // character at nearby sizes hashes differently. The multiplication then spreads the bits.
    h ^= (static_cast<std::size_t>(k.codepoint) << 12) ^ static_cast<std::size_t>(k.pixelHeight);
    return h * 0x9E3779B97F4A7C15ull;
}

Assets::Assets(int atlasSize) : _atlas(atlasSize), _id(++_nextId) {}
Assets::~Assets() {
    // Clears the shared pointer if it refers to this object, so it does not dangle; destroying
    // another instance leaves the current one alone.
    if (_current == this) _current = nullptr;
}

namespace {

// Turns a FileReadError into a message naming the file and returns false. Other exceptions pass
// through to the caller.
bool ReadBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out,
               std::string& error) {
    // Fonts and sprites are a few megabytes; a folder or a FIFO at the name is refused.
    constexpr std::size_t kMaxAssetBytes = 64u << 20;
    try {
        out = storage::ReadFile(file, kMaxAssetBytes);
    } catch (const storage::FileReadError& e) {
        error = fmt::format("cannot read {}: {}", file.string(), e.Reason());
        return false;
    }
    return true;
}

}  // namespace

bool Assets::AddFont(std::string name, const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(file, bytes, error)) return false;
    return AddFontBytes(std::move(name),
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        file.string(), error);
}

bool Assets::AddFontBytes(std::string name, std::string_view bytes, const std::string& source,
                          std::string& error) {
    try {
        // The font is built in full before the map is touched, so bytes that fail to parse leave
        // an existing font of the same name in place. It gets a copy of the name, which is moved
        // into the key afterwards.
        auto font = std::make_unique<Font>(
            name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), source);
        _fonts[std::move(name)] = std::move(font);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool Assets::AddSpritePixels(std::string name, glm::ivec2 size, const std::uint8_t* rgba,
                             glm::vec4 border, float pixelsPerUnit) {
    // Sprites sit before the glyphs: drop the glyphs (they come back on demand) first.
    if (_glyphMark) {
        // Rewinding gives the glyphs' space back, so the cached regions must go with it or they
        // would show the new sprite's pixels. The mark is reset as well, because the next glyph
        // has to start after this sprite.
        _atlas.Rewind(*_glyphMark);
        _glyphs.clear();
        _glyphMark.reset();
        ++_glyphEpoch;
    }
    const auto region = _atlas.Add(size, rgba);
    // When there is no room, no sprite is registered, but the glyphs are already gone and will be
    // rasterised again when asked for.
    if (!region) return false;
    // Replaces a zero or negative pixelsPerUnit with 1, which keeps the stored value positive.
    Sprite sprite{name, *region, border, pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f};
    _sprites[std::move(name)] = sprite;
    return true;
}

bool Assets::AddSprite(std::string name, const std::filesystem::path& file, glm::vec4 border,
                       float pixelsPerUnit, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(file, bytes, error)) return false;
    return AddSpriteBytes(
        std::move(name),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file.string(),
        border, pixelsPerUnit, error);
}

bool Assets::AddSpriteBytes(std::string name, std::string_view bytes, const std::string& source,
                            glm::vec4 border, float pixelsPerUnit, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever channels the image has, matching the layout
    // AddSpritePixels expects.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = fmt::format("{} is not a readable PNG ({})", source, stbi_failure_reason());
        return false;
    }
    // Border is left, bottom, right, top, so x + z is compared with the width and y + w with the
    // height. A 16 pixel wide sprite takes 8 and 8 but not 8 and 9. Testing this before
    // AddSpritePixels means a bad border costs neither atlas space nor the cached glyphs.
    const bool fits = border.x + border.z <= static_cast<float>(w) &&
                      border.y + border.w <= static_cast<float>(h);
    const bool added = fits && AddSpritePixels(name, {w, h}, pixels, border, pixelsPerUnit);
    stbi_image_free(pixels);
    if (!fits) {
        error = fmt::format("the border of {} is wider than its {}x{} pixels", source, w, h);
        return false;
    }
    if (!added) error = fmt::format("{} ({}x{}) does not fit in the atlas", source, w, h);
    return added;
}

std::vector<AssetProblem> Assets::LoadManifest(const std::filesystem::path& manifest) {
    // Drops the detailed reason for a failed read; LoadManifestText reports its own "cannot read"
    // message for the entry.
    auto readText = [](const std::filesystem::path& file) -> std::optional<std::string> {
        std::vector<std::uint8_t> bytes;
        std::string ignored;
        if (!ReadBytes(file, bytes, ignored)) return std::nullopt;
        return std::string(bytes.begin(), bytes.end());
    };
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadBytes(manifest, bytes, error)) return {{manifest.string(), "", error}};
    const std::string text(bytes.begin(), bytes.end());
    const std::filesystem::path folder = manifest.parent_path();
    return LoadManifestText(text, manifest.string(),
                            [&](const std::string& path) -> std::optional<std::string> {
                                const std::filesystem::path p(path);
                                // Relative asset paths start at the manifest's folder, not the
                                // working directory.
                                return readText(p.is_absolute() ? p : folder / p);
                            });
}

// Collects problems instead of stopping at the first: a bad entry is reported with its place in
// the JSON, such as "/sprites/name/border/2", and the others still load. Just text that does not
// parse or a root that is not an object ends the load early. A returned problem therefore does not
// mean that nothing was added.
std::vector<AssetProblem> Assets::LoadManifestText(std::string_view manifestText,
                                                   const std::string& file,
                                                   const FileReader& read) {
    std::vector<AssetProblem> problems;
    auto problem = [&](std::string pointer, std::string message) {
        problems.push_back({file, std::move(pointer), std::move(message)});
    };
    nlohmann::json root;
    try {
        // The arguments are no callback, exceptions on, and comments ignored, so a manifest may
        // contain comments.
        root = nlohmann::json::parse(manifestText, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        problem("", fmt::format("not valid JSON: {}", e.what()));
        return problems;
    }
    if (!root.is_object()) {
        problem("", "must be an object with \"fonts\" and \"sprites\"");
        return problems;
    }
    auto bytesOf = [&](const std::string& path, std::string& error) -> std::optional<std::string> {
        auto bytes = read(path);
        if (!bytes) error = fmt::format("cannot read {}", path);
        return bytes;
    };
    for (const auto& [key, value] : root.items())
        if (key != "fonts" && key != "sprites") problem("/" + key, "unknown field");
    if (const auto it = root.find("fonts"); it != root.end()) {
        if (!it->is_object())
            problem("/fonts", "must be an object of name: file");
        else
            for (const auto& [name, value] : it->items()) {
                const std::string at = "/fonts/" + name;
                if (!value.is_string()) {
                    problem(at, "must be the path of a TrueType file");
                    continue;
                }
                std::string error;
                const std::string path = value.get<std::string>();
                const auto bytes = bytesOf(path, error);
                // The reader's message or the parser's ends up in error, depending on which step
                // failed; the short circuit keeps a missing file from being parsed.
                if (!bytes || !AddFontBytes(name, *bytes, path, error)) problem(at, error);
            }
    }
    if (const auto it = root.find("sprites"); it != root.end()) {
        if (!it->is_object())
            problem("/sprites", "must be an object of name: sprite");
        else
            for (const auto& [name, value] : it->items()) {
                const std::string at = "/sprites/" + name;
                if (!value.is_object() || !value.contains("file") || !value["file"].is_string()) {
                    problem(at, "must be an object with a \"file\"");
                    continue;
                }
                glm::vec4 border(0.0f);
                float ppu = 1.0f;
                // Cleared by a bad border or pixelsPerUnit, which makes the sprite be skipped
                // after all its fields have been checked. An unknown field is reported but leaves
                // this true, so the sprite still loads.
                bool ok = true;
                for (const auto& [field, v] : value.items()) {
                    if (field == "file") continue;
                    if (field == "border") {
                        if (!v.is_array() || v.size() != 4) {
                            problem(at + "/border", "must be [left, bottom, right, top] pixels");
                            ok = false;
                            continue;
                        }
                        for (int i = 0; i < 4; ++i) {
                            const auto& e = v[static_cast<std::size_t>(i)];
                            if (!e.is_number() || e.get<double>() < 0.0) {
                                problem(at + "/border/" + std::to_string(i),
                                        "must be a number of pixels >= 0");
                                ok = false;
                            } else {
                                border[i] = e.get<float>();
                            }
                        }
                    } else if (field == "pixelsPerUnit") {
                        if (!v.is_number() || !(v.get<double>() > 0.0)) {
                            problem(at + "/pixelsPerUnit", "must be a number > 0");
                            ok = false;
                        } else {
                            ppu = v.get<float>();
                        }
                    } else {
                        problem(at + "/" + field, "unknown field");
                    }
                }
                if (!ok) continue;
                std::string error;
                const std::string path = value["file"].get<std::string>();
                const auto bytes = bytesOf(path, error);
                if (!bytes || !AddSpriteBytes(name, *bytes, path, border, ppu, error))
                    problem(at + "/file", error);
            }
    }
    return problems;
}

const Font* Assets::FindFont(std::string_view name) const {
    const auto it = _fonts.find(name);
    return it == _fonts.end() ? nullptr : it->second.get();
}

const Sprite* Assets::FindSprite(std::string_view name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> Assets::FontNames() const {
    std::vector<std::string> names;
    for (const auto& [name, font] : _fonts)
        names.push_back(name);
    return names;
}

std::vector<std::string> Assets::SpriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites)
        names.push_back(name);
    return names;
}

// Returns the cached glyph for this font, code point and height, rasterising it on first use. The
// reference points into the cache, so a later GetGlyph that finds the atlas full, or an
// AddSpritePixels, can end its life; do not keep it across such calls.
const Glyph& Assets::GetGlyph(const Font& font, char32_t codepoint, int pixelHeight) {
    const GlyphKey key{&font, codepoint, pixelHeight};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    // Taken just before the first glyph goes in, so rewinding to it frees the glyphs and leaves
    // the sprites in place.
    if (!_glyphMark) _glyphMark = _atlas.Mark();

    const auto& impl = *font._impl;
    const float scale = impl.Scale(static_cast<float>(pixelHeight));
    const int index = impl.Index(codepoint);
    Glyph glyph;
    // Set before any bitmap work, so a space, an oversized glyph or one that finds no room still
    // moves the pen.
    glyph.advance = font.Advance(codepoint, static_cast<float>(pixelHeight));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl.info, index, scale, scale, &x0, &y0, &x1, &y1);
    const glm::ivec2 size{x1 - x0, y1 - y0};
    // A glyph larger than the whole atlas is never drawn (and never rasterised: an absurd
    // font size must not allocate an absurd bitmap).
    const bool fits = size.x < _atlas.Size() && size.y < _atlas.Size();
    if (size.x > 0 && size.y > 0 && fits) {
        // One byte of coverage per pixel, with rows packed tightly; hence size.x serves as the
        // stride as well.
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size.x) * size.y);
        stbtt_MakeGlyphBitmap(&impl.info, coverage.data(), size.x, size.y, size.x, scale, scale,
                              index);
        auto region = _atlas.AddCoverage(size, coverage.data(), size.x);
        if (!region) {
            // Full: start the glyphs over; the ones still shown come back on demand.
            _atlas.Rewind(*_glyphMark);
            _glyphs.clear();
            ++_glyphEpoch;
            region = _atlas.AddCoverage(size, coverage.data(), size.x);
        }
        // If even the emptied glyph area is too small, the glyph is cached without a bitmap, so it
        // is not rasterised again on every request.
        if (region) {
            glyph.region = *region;
            glyph.hasBitmap = true;
            // stb's box is y down from the baseline; ours is y up.
            glyph.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(-y0));
        }
    }
    return _glyphs.emplace(key, glyph).first->second;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

// Replaces the contents of out, so a caller can reuse one string for many texts. Malformed input
// does not fail; it yields U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes. A stray continuation
        // byte or an impossible lead gets 0 and counts as invalid.
        const std::size_t extra = (c >> 5) == 0x6    ? 1
                                  : (c >> 4) == 0xE  ? 2
                                  : (c >> 3) == 0x1E ? 3
                                                     : 0;
        bool valid = extra > 0;
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For E2 82 AC
        // that is 2, then 0x82 after the second byte and 0x20AC after the third, the euro sign.
        char32_t cp = c & (0x3Fu >> extra);
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            if (i + k >= n) {
                valid = false;
                break;
            }
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Skips one byte rather than the whole announced sequence, so a good character after a
            // broken lead survives: C3 41 decodes to U+FFFD and then "A". A cut-off E2 82 at the
            // end gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

}  // namespace lotmerge::canvas
