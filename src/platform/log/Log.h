#pragma once
// The platform log: three levels (information, warning, error), backed by spdlog.
// Tests attach a CaptureSink to read what was logged.
//
// The console gets what a person can read: control characters escaped (no terminal escape
// sequence from a content value reaches the terminal), lines cut at kMaxConsoleLine bytes, and
// a line that repeats exactly is written once, then again with its count at 10, 100, 1000, ...
// repeats, and with its total at ReportRepeats. Capture sinks and counts see every line whole.

#include <fmt/core.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lotmerge::log {

enum class Level { Info, Warning, Error };

struct Record {
    Level level;
    std::string text;
};

void Write(Level level, std::string_view text);

inline void Info(std::string_view text) {
    Write(Level::Info, text);
}
inline void Warning(std::string_view text) {
    Write(Level::Warning, text);
}
inline void Error(std::string_view text) {
    Write(Level::Error, text);
}

template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Number of lines written per level since start-up (the runner's report counts errors).
std::size_t Count(Level level);

// Silences the console (tests, benchmarks); capture sinks still receive everything.
void SetConsoleEnabled(bool enabled);

inline constexpr std::size_t kMaxConsoleLine = 1000;
// The text with control characters escaped (\n, \t, \x1b, ...) and cut after `maxBytes`
// bytes with a note of how much was left out.
std::string Printable(std::string_view text, std::size_t maxBytes = kMaxConsoleLine);
// Writes the total of every console line that repeated since its last count; the front end
// calls it when the run ends.
void ReportRepeats();
// Tests read the console through this instead of the terminal; {} restores the terminal.
using ConsoleWriter = std::function<void(Level, std::string_view)>;
void SetConsoleWriter(ConsoleWriter writer);

// Receives every line while it lives. Not thread-safe: the game logs from the main thread.
class CaptureSink {
public:
    CaptureSink();
    ~CaptureSink();
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    const std::vector<Record>& Records() const { return _records; }
    std::size_t CountAt(Level level) const;
    // True when some line of this level contains the fragment.
    bool Contains(Level level, std::string_view fragment) const;
    void Clear() { _records.clear(); }

private:
    friend void Write(Level, std::string_view);
    std::vector<Record> _records;
};

}  // namespace lotmerge::log
