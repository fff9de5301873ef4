#pragma once
// Where each value (and each object key) of a JSON text sits, by JSON pointer, so that messages
// can name the line and column. Also finds keys given twice in one object, which the parser
// itself accepts silently (the later value wins). Accepts // and /* */ comments. Meant for text
// that the JSON parser has already accepted; on anything else it stops early and keeps what it
// found.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/loading/Diagnostics.h"

namespace lotmerge::Content {

class JsonPositions {
public:
    struct DuplicateKey {
        std::string Pointer;
        TextPosition Position;  // of the second key
    };

    static JsonPositions Scan(std::string_view text);

    // Position of the value at this pointer; of its nearest enclosing value when the pointer
    // names nothing in the text (a field that was left out).
    TextPosition ValueAt(std::string_view pointer) const;
    // Position of the key naming this member; falls back like ValueAt.
    TextPosition KeyAt(std::string_view pointer) const;
    bool Contains(std::string_view pointer) const { return _values.contains(std::string(pointer)); }
    const std::vector<DuplicateKey>& DuplicateKeys() const { return _duplicates; }

    // Line and column of a byte offset (1-based, columns count UTF-8 characters).
    static TextPosition PositionOfOffset(std::string_view text, std::size_t offset);
    // "a/b~c" as a pointer segment: "a~1b~0c".
    static std::string EscapeSegment(std::string_view segment);

private:
    TextPosition Find(const std::unordered_map<std::string, TextPosition>& map,
                      std::string_view pointer) const;

    std::unordered_map<std::string, TextPosition> _values;
    std::unordered_map<std::string, TextPosition> _keys;
    std::vector<DuplicateKey> _duplicates;
};

}  // namespace lotmerge::Content
