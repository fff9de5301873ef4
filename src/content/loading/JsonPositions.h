#pragma once
// Where each value (and each object key) of a JSON text sits, by JSON pointer, so that messages
// can name the line and column. Also finds keys given twice in one object, which the parser
// itself accepts silently (the later value wins). Accepts // and /* */ comments. Meant for text
// that the JSON parser has already accepted; on anything else it stops early and keeps what it
// found. Values are kept as a tree (each node its parent and its own segment), so the memory
// grows with the text, not with the text times its depth.

#include <cstddef>
#include <cstdint>
#include <optional>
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

    // Content nests a few levels; past this a file is refused before it is parsed.
    static constexpr std::size_t kMaxDepth = 128;
    // Where the text first opens an array or object deeper than `maxDepth` levels, if it does.
    static std::optional<TextPosition> FirstPastDepth(std::string_view text,
                                                      std::size_t maxDepth = kMaxDepth);

    // Position of the value at this pointer; of its nearest enclosing value when the pointer
    // names nothing in the text (a field that was left out).
    TextPosition ValueAt(std::string_view pointer) const;
    // Position of the key naming this member; falls back like ValueAt.
    TextPosition KeyAt(std::string_view pointer) const;
    bool Contains(std::string_view pointer) const;
    const std::vector<DuplicateKey>& DuplicateKeys() const { return _duplicates; }

    // Line and column of a byte offset (1-based, columns count UTF-8 characters).
    static TextPosition PositionOfOffset(std::string_view text, std::size_t offset);
    // "a/b~c" as a pointer segment: "a~1b~0c".
    static std::string EscapeSegment(std::string_view segment);

private:
    struct Node {
        std::uint32_t Parent = 0;
        TextPosition Value;
        TextPosition Key;  // unknown for array elements and the root
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // The child of `parent` named by one unescaped segment (a key, or an array index written
    // in decimal), or kNone.
    std::uint32_t Child(std::uint32_t parent, std::string_view segment) const;
    std::uint32_t AddChild(std::uint32_t parent, std::string_view segment, TextPosition value,
                           TextPosition key, bool& existed);
    std::string PointerOf(std::uint32_t node) const;
    // The deepest node the pointer reaches, and whether it reached all of it.
    std::uint32_t Walk(std::string_view pointer, bool& whole) const;
    static std::string ChildKey(std::uint32_t parent, std::string_view segment);

    std::vector<Node> _nodes;
    std::vector<std::string> _segments;                        // per node, unescaped
    std::unordered_map<std::string, std::uint32_t> _children;  // ChildKey -> node
    std::vector<DuplicateKey> _duplicates;
};

}  // namespace lotmerge::Content
