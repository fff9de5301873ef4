#include "content/loading/JsonPositions.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <unordered_set>

namespace lotmerge::Content {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    std::size_t Offset() const { return _pos; }
    TextPosition Here() const { return {_line, _column}; }
    bool AtEnd() const { return _pos >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }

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

struct Frame {
    bool isArray = false;
    std::string pointer;
    std::size_t count = 0;
    std::unordered_set<std::string> keys;
};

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

JsonPositions JsonPositions::Scan(std::string_view text) {
    JsonPositions out;
    Scanner s(text);
    std::vector<Frame> stack;

    // Reads one value at the cursor; containers are opened and finished by the loop below.
    auto readValue = [&](std::string pointer) -> bool {
        s.SkipSpaceAndComments();
        if (s.AtEnd()) return false;
        out._values.insert_or_assign(pointer, s.Here());
        const char c = s.Peek();
        if (c == '{' || c == '[') {
            s.Advance();
            stack.push_back(Frame{c == '[', std::move(pointer), 0, {}});
        } else if (c == '"') {
            s.SkipString();
        } else {
            s.SkipScalar();
        }
        return true;
    };

    if (!readValue("")) return out;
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
            if (s.Peek() != ',') break;
            s.Advance();
            s.SkipSpaceAndComments();
        }
        if (frame.isArray) {
            std::string pointer = frame.pointer + "/" + std::to_string(frame.count++);
            if (!readValue(std::move(pointer))) break;
            continue;
        }
        if (s.Peek() != '"') break;
        const TextPosition keyPosition = s.Here();
        const std::string key = UnquoteKey(s.SkipString());
        s.SkipSpaceAndComments();
        if (s.Peek() != ':') break;
        s.Advance();
        std::string pointer = frame.pointer + "/" + EscapeSegment(key);
        ++frame.count;
        if (!frame.keys.insert(key).second) out._duplicates.push_back({pointer, keyPosition});
        out._keys.insert_or_assign(pointer, keyPosition);
        if (!readValue(std::move(pointer))) break;
    }
    return out;
}

TextPosition JsonPositions::Find(const std::unordered_map<std::string, TextPosition>& map,
                                 std::string_view pointer) const {
    std::string p(pointer);
    while (true) {
        const auto it = map.find(p);
        if (it != map.end()) return it->second;
        if (p.empty()) return {};
        const std::size_t slash = p.rfind('/');
        p.resize(slash == std::string::npos ? 0 : slash);
        // Beyond the member itself, fall back to the values that enclose it.
        if (&map == &_keys) return Find(_values, p);
    }
}

TextPosition JsonPositions::ValueAt(std::string_view pointer) const {
    return Find(_values, pointer);
}

TextPosition JsonPositions::KeyAt(std::string_view pointer) const {
    return Find(_keys, pointer);
}

}  // namespace lotmerge::Content
