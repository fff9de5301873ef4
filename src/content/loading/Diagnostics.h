#pragma once
// What loading content found wrong: one line per fault, naming the file, the place in it (line
// and column where known, and a JSON pointer) and what is wrong, for example
//   content/records/cars.json:14:17: error: /cars/3/reward: expected an integer, got "five"

#include <cstddef>
#include <string>
#include <vector>

namespace lotmerge::Content {

enum class Severity { Warning, Error };

// 1-based line and column (in characters); 0 when unknown.
struct TextPosition {
    int Line = 0;
    int Column = 0;

    bool IsKnown() const { return Line > 0; }
};

struct Diagnostic {
    Content::Severity Severity = Severity::Error;
    std::string File;     // as the content source shows it
    std::string Pointer;  // JSON pointer inside the file; empty for the whole file
    TextPosition Position;
    std::string Message;

    std::string ToString() const;
};

class Diagnostics {
public:
    void Add(Diagnostic diagnostic);
    void Error(std::string file, std::string pointer, TextPosition position, std::string message);
    void Warning(std::string file, std::string pointer, TextPosition position, std::string message);

    const std::vector<Diagnostic>& All() const { return _items; }
    std::size_t ErrorCount() const { return _errors; }
    std::size_t WarningCount() const { return _items.size() - _errors; }
    bool HasErrors() const { return _errors > 0; }
    // Orders by file, then line and column; faults without a line come first in their file.
    void SortByPlace();
    // Every line.
    std::vector<std::string> Lines() const;

private:
    std::vector<Diagnostic> _items;
    std::size_t _errors = 0;
};

}  // namespace lotmerge::Content
