/*
 * Walks a JSON text once and notes where its values and object keys start, so that a JSON pointer
 * can later be turned into a line and column. Scan moves a character scanner over the text, keeps
 * the open containers on its own stack instead of recursing, and stores values as numbered nodes.
 * Lookups go through Walk, which follows a pointer's segments through the child map from node 0,
 * the root. Node numbers index both _nodes and _segments, so the two must grow together.
 */
#include "content/loading/JsonPositions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

namespace lotmerge::Content {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    std::size_t Offset() const { return _pos; }
    TextPosition Here() const { return {_line, _column}; }
    bool AtEnd() const { return _pos >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }

    // The offset moves only here, which keeps line and column in step with it. UTF-8 continuation
    // bytes (10xxxxxx) leave the column alone: "é" is two bytes but one column. At the end of the
    // text it does nothing, so callers may advance without checking first.
    void Advance() {
        if (AtEnd()) return;
        const char c = _text[_pos++];
        if (c == '\n') {
            ++_line;
            _column = 1;
        } else if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) {
            ++_column;
        }
    }

    void SkipSpaceAndComments() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                Advance();
            } else if (c == '/' && _pos + 1 < _text.size() && _text[_pos + 1] == '/') {
                while (!AtEnd() && Peek() != '\n')
                    Advance();
            } else if (c == '/' && _pos + 1 < _text.size() && _text[_pos + 1] == '*') {
                Advance();
                Advance();
                while (!AtEnd() &&
                       !(Peek() == '*' && _pos + 1 < _text.size() && _text[_pos + 1] == '/'))
                    Advance();
                // Steps over the closing mark; after an unterminated comment both calls do
                // nothing.
                Advance();
                Advance();
            } else {
                return;
            }
        }
    }

    // At an opening quote: skips the string and returns it with its quotes.
    std::string_view SkipString() {
        const std::size_t start = _pos;
        Advance();
        while (!AtEnd() && Peek() != '"') {
            // Skips the backslash so that the character after it is skipped too: an escaped quote
            // does not end the string.
            if (Peek() == '\\') Advance();
            Advance();
        }
        Advance();
        return _text.substr(start, _pos - start);
    }

    // A number or a literal: everything up to the next delimiter.
    void SkipScalar() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' ||
                c == '\r' || c == '/')
                return;
            Advance();
        }
    }

private:
    std::string_view _text;
    std::size_t _pos = 0;
    int _line = 1;
    int _column = 1;
};

std::string UnquoteKey(std::string_view quoted) {
    try {
        return nlohmann::json::parse(quoted).get<std::string>();
    } catch (const nlohmann::json::exception&) {
        if (quoted.size() >= 2) return std::string(quoted.substr(1, quoted.size() - 2));
        return std::string(quoted);
    }
}

// An array or object that is still open. `count` is the number of elements or members begun: it
// gives the next array index and tells whether a comma is due.
struct Frame {
    bool isArray = false;
    std::uint32_t node = 0;
    std::size_t count = 0;
};

// Duplicates past this many are not listed one by one: a file full of them says enough.
constexpr std::size_t kMaxDuplicates = 1000;

// "a~1b~0c" as the segment it names: "a/b~c".
std::string UnescapeSegment(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // One pass from the left decodes each pair once: "~01" gives "~1", not "/". A "~" before
        // anything else is kept as it stands.
        if (escaped[i] == '~' && i + 1 < escaped.size() &&
            (escaped[i + 1] == '0' || escaped[i + 1] == '1')) {
            out += escaped[i + 1] == '0' ? '~' : '/';
            ++i;
        } else {
            out += escaped[i];
        }
    }
    return out;
}

}  // namespace

std::string JsonPositions::EscapeSegment(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (char c : segment) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

TextPosition JsonPositions::PositionOfOffset(std::string_view text, std::size_t offset) {
    TextPosition p{1, 1};
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++p.Line;
            p.Column = 1;
        } else if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) {
            ++p.Column;
        }
    }
    return p;
}

std::optional<TextPosition> JsonPositions::FirstPastDepth(std::string_view text,
                                                          std::size_t maxDepth) {
    Scanner s(text);
    std::size_t depth = 0;
    while (true) {
        s.SkipSpaceAndComments();
        if (s.AtEnd()) return std::nullopt;
        const char c = s.Peek();
        // Brackets inside strings must not count towards the depth.
        if (c == '"') {
            s.SkipString();
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > maxDepth) return s.Here();
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The kind of bracket is not matched. At depth 0 a stray closing one is passed over,
            // as the unsigned depth would wrap.
            --depth;
        }
        s.Advance();
    }
}

// The parent number as raw bytes, then the segment. The number has a fixed width, so two different
// pairs cannot give the same key.
std::string JsonPositions::ChildKey(std::uint32_t parent, std::string_view segment) {
    std::string key(reinterpret_cast<const char*>(&parent), sizeof parent);
    key.append(segment);
    return key;
}

std::uint32_t JsonPositions::Child(std::uint32_t parent, std::string_view segment) const {
    const auto it = _children.find(ChildKey(parent, segment));
    return it == _children.end() ? kNone : it->second;
}

std::uint32_t JsonPositions::AddChild(std::uint32_t parent, std::string_view segment,
                                      TextPosition value, TextPosition key, bool& existed) {
    const auto [it, isNew] =
        _children.try_emplace(ChildKey(parent, segment), std::uint32_t(_nodes.size()));
    existed = !isNew;
    if (existed) {
        // The later value counts, as in the parser.
        _nodes[it->second].Value = value;
        _nodes[it->second].Key = key;
        return it->second;
    }
    _nodes.push_back({parent, value, key});
    _segments.emplace_back(segment);
    return it->second;
}

std::string JsonPositions::PointerOf(std::uint32_t node) const {
    std::vector<std::uint32_t> chain;
    // Climbs to the root, which has no segment of its own, so its pointer is the empty string.
    for (std::uint32_t n = node; n != 0; n = _nodes[n].Parent)
        chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        out += EscapeSegment(_segments[*it]);
    }
    return out;
}

JsonPositions JsonPositions::Scan(std::string_view text) {
    JsonPositions out;
    Scanner s(text);
    std::vector<Frame> stack;

    // Reads one value at the cursor into its node; containers are opened and finished by the
    // loop below.
    auto readValue = [&](auto&& place) -> bool {
        s.SkipSpaceAndComments();
        if (s.AtEnd()) return false;
        // The node is made before the value is consumed: its position is the value's first
        // character, and members found later need it as their parent.
        const std::uint32_t node = place(s.Here());
        const char c = s.Peek();
        if (c == '{' || c == '[') {
            s.Advance();
            stack.push_back(Frame{c == '[', node, 0});
        } else if (c == '"') {
            s.SkipString();
        } else {
            s.SkipScalar();
        }
        return true;
    };

    const bool any = readValue([&](TextPosition at) {
        out._nodes.push_back({0, at, {}});
        out._segments.emplace_back();
        return std::uint32_t{0};
    });
    if (!any) return out;
    while (!stack.empty()) {
        s.SkipSpaceAndComments();
        if (s.AtEnd()) break;
        Frame& frame = stack.back();
        const char close = frame.isArray ? ']' : '}';
        if (s.Peek() == close) {
            s.Advance();
            stack.pop_back();
            continue;
        }
        if (frame.count > 0) {
            // After the first element a comma must follow; anything else ends the scan with the
            // nodes found so far.
            if (s.Peek() != ',') break;
            s.Advance();
            s.SkipSpaceAndComments();
        }
        // Copied, and the count below raised, before readValue runs: a nested container is pushed
        // onto the stack, which may reallocate and leave `frame` dangling.
        const std::uint32_t parent = frame.node;
        if (frame.isArray) {
            const std::string index = std::to_string(frame.count++);
            bool existed = false;
            if (!readValue(
                    [&](TextPosition at) { return out.AddChild(parent, index, at, {}, existed); }))
                break;
            continue;
        }
        if (s.Peek() != '"') break;
        const TextPosition keyPosition = s.Here();
        const std::string key = UnquoteKey(s.SkipString());
        s.SkipSpaceAndComments();
        if (s.Peek() != ':') break;
        s.Advance();
        ++frame.count;
        bool existed = false;
        std::uint32_t node = kNone;
        if (!readValue([&](TextPosition at) {
                node = out.AddChild(parent, key, at, keyPosition, existed);
                return node;
            }))
            break;
        // `existed` was set by AddChild inside readValue. A key given three times makes two
        // entries.
        if (existed && out._duplicates.size() < kMaxDuplicates)
            out._duplicates.push_back({out.PointerOf(node), keyPosition});
    }
    return out;
}

// Takes one segment per turn. For "/cars/7/id" in a text with two cars it returns the node of
// "/cars" with `whole` false; the empty pointer gives the root with `whole` true. kNone comes back
// only when nothing was scanned.
std::uint32_t JsonPositions::Walk(std::string_view pointer, bool& whole) const {
    whole = false;
    if (_nodes.empty()) return kNone;
    std::uint32_t node = 0;
    std::size_t at = 0;
    while (at < pointer.size()) {
        if (pointer[at] != '/') return node;
        const std::size_t next = std::min(pointer.find('/', at + 1), pointer.size());
        const std::uint32_t child =
            Child(node, UnescapeSegment(pointer.substr(at + 1, next - at - 1)));
        if (child == kNone) return node;
        node = child;
        at = next;
    }
    whole = true;
    return node;
}

TextPosition JsonPositions::ValueAt(std::string_view pointer) const {
    bool whole = false;
    const std::uint32_t node = Walk(pointer, whole);
    return node == kNone ? TextPosition{} : _nodes[node].Value;
}

TextPosition JsonPositions::KeyAt(std::string_view pointer) const {
    bool whole = false;
    const std::uint32_t node = Walk(pointer, whole);
    if (node == kNone) return {};
    if (!whole) return _nodes[node].Value;  // the nearest enclosing value
    if (_nodes[node].Key.IsKnown()) return _nodes[node].Key;
    // An array element or the root has no key: the value that holds it.
    return _nodes[node == 0 ? 0 : _nodes[node].Parent].Value;
}

bool JsonPositions::Contains(std::string_view pointer) const {
    bool whole = false;
    Walk(pointer, whole);
    return whole;
}

}  // namespace lotmerge::Content
