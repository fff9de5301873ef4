/*
 * Collects load faults and turns each into one line of text. Both severities go through Add, which
 * keeps the error count that the warning count and the error test are derived from. Sorting orders
 * only what is held at that moment, and a fault added afterwards goes to the end, so it belongs
 * after the last phase that reports.
 */
#include "content/loading/Diagnostics.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"

namespace lotmerge::Content {

std::string Diagnostic::ToString() const {
    std::string out = File;
    // An unknown position is left out rather than printed as 0:0.
    if (Position.IsKnown()) out += fmt::format(":{}:{}", Position.Line, Position.Column);
    out += Severity == Severity::Error ? ": error: " : ": warning: ";
    // A value echoed from a file may be megabytes long or carry terminal escapes: the line
    // shows it escaped and cut, short enough to pass the log unchanged.
    if (!Pointer.empty()) out += log::Printable(Pointer, 200) + ": ";
    out += log::Printable(Message, 600);
    return out;
}

void Diagnostics::Add(Diagnostic diagnostic) {
    if (diagnostic.Severity == Severity::Error) ++_errors;
    _items.push_back(std::move(diagnostic));
}

void Diagnostics::Error(std::string file, std::string pointer, TextPosition position,
                        std::string message) {
    Add({Severity::Error, std::move(file), std::move(pointer), position, std::move(message)});
}

void Diagnostics::Warning(std::string file, std::string pointer, TextPosition position,
                          std::string message) {
    Add({Severity::Warning, std::move(file), std::move(pointer), position, std::move(message)});
}

void Diagnostics::SortByPlace() {
    std::stable_sort(_items.begin(), _items.end(), [](const Diagnostic& a, const Diagnostic& b) {
        if (a.File != b.File) return a.File < b.File;
        if (a.Position.Line != b.Position.Line) return a.Position.Line < b.Position.Line;
        return a.Position.Column < b.Position.Column;
    });
}

std::vector<std::string> Diagnostics::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(_items.size());
    for (const Diagnostic& d : _items)
        lines.push_back(d.ToString());
    return lines;
}

}  // namespace lotmerge::Content
