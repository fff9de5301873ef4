/*
 * Walks UTF-8 text byte by byte, to check it or to cut it without splitting a character.
 */
#include "platform/storage/Utf8.h"

#include <cstdint>

namespace lotmerge::storage {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A stray continuation byte (0x80 to 0xBF) or a lead byte from 0xF8 up.
            return false;
        }
        if (size - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The byte pattern fits, but the value may not: C0 80 decodes to 0, which one byte can
        // hold, so the longer form is refused.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // text[n] is readable because the text is longer than maxBytes. With bytes C3 A9 and maxBytes
    // 1, text[1] is a continuation byte, so n drops to 0.
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the start of the character that would be cut.
    while (n > 0 && (static_cast<std::uint8_t>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

}  // namespace lotmerge::storage
