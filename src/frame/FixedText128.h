#pragma once
// text128: a UTF-8 text stored inline in 128 bytes, a 16-bit byte length and up to 125 bytes
// of text in a 126-byte block (the rest zeros). Record ids in components and save records use it.
// A longer text is cut at the last whole UTF-8 character that fits, never inside one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lotmerge::Text {

class FixedText128 {
public:
    static constexpr std::size_t kCapacity = 125;
    static constexpr std::size_t kBlockSize = 126;

    constexpr FixedText128() = default;
    FixedText128(std::string_view text) { Assign(text); }  // NOLINT: implicit like a string
    FixedText128(const char* text) : FixedText128(std::string_view(text)) {}  // NOLINT

    // Stores the longest prefix of `text` that fits and ends on a whole UTF-8 character.
    void Assign(std::string_view text);

    std::string_view View() const {
        return {reinterpret_cast<const char*>(_bytes.data()), _length};
    }
    std::string ToString() const { return std::string(View()); }
    std::uint16_t Length() const { return _length; }
    bool IsEmpty() const { return _length == 0; }
    const std::array<std::uint8_t, kBlockSize>& Bytes() const { return _bytes; }

    // Raw form as stored in save files; false when the length is over capacity, the bytes
    // are not valid UTF-8, or the block past the text is not zero.
    static bool FromRaw(std::uint16_t length, const std::uint8_t* block, FixedText128& out);

    friend bool operator==(const FixedText128& a, const FixedText128& b) {
        return a.View() == b.View();
    }
    friend auto operator<=>(const FixedText128& a, const FixedText128& b) {
        return a.View() <=> b.View();
    }
    friend bool operator==(const FixedText128& a, std::string_view b) { return a.View() == b; }

private:
    std::uint16_t _length = 0;
    std::array<std::uint8_t, kBlockSize> _bytes{};
};

static_assert(sizeof(FixedText128) == 128);

// Length of the longest prefix of `text`, at most `maxBytes`, that ends on a character boundary.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);
// True when `text` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace lotmerge::Text

template <>
struct std::hash<lotmerge::Text::FixedText128> {
    std::size_t operator()(const lotmerge::Text::FixedText128& t) const noexcept {
        return std::hash<std::string_view>{}(t.View());
    }
};
