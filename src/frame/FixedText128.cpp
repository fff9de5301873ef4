/*
 * Fills the fixed text block from a string, cutting to capacity, or from raw saved bytes, which
 * are checked instead of cut.
 */
#include "frame/FixedText128.h"

#include "platform/storage/Utf8.h"

#include <algorithm>
#include <cstring>

namespace lotmerge::Text {

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
    return storage::Utf8PrefixLength(text, maxBytes);
}

bool IsValidUtf8(std::string_view text) {
    return storage::IsValidUtf8(text);
}

void FixedText128::Assign(std::string_view text) {
    const std::size_t n = Utf8PrefixLength(text, kCapacity);
    // Clears what a longer earlier text left behind; FromRaw rejects a block with anything but
    // zeros after the text.
    _bytes.fill(0);
    std::memcpy(_bytes.data(), text.data(), n);
    _length = static_cast<std::uint16_t>(n);
}

// All checks precede the first write, so `out` is unchanged on failure.
bool FixedText128::FromRaw(std::uint16_t length, const std::uint8_t* block, FixedText128& out) {
    if (length > kCapacity) return false;
    const std::string_view text(reinterpret_cast<const char*>(block), length);
    if (!IsValidUtf8(text)) return false;
    if (!std::all_of(block + length, block + kBlockSize, [](std::uint8_t b) { return b == 0; }))
        return false;
    out._length = length;
    std::memcpy(out._bytes.data(), block, kBlockSize);
    return true;
}

}  // namespace lotmerge::Text
