#pragma once
// UTF-8 checks for text that comes from outside (save files, content).

#include <cstddef>
#include <string_view>

namespace lotmerge::storage {

// True when `text` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Length of the longest prefix of `text`, at most `maxBytes`, that ends on a character boundary.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);

}  // namespace lotmerge::storage
