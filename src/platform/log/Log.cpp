/*
 * Each line goes through Write, which counts it, copies it whole to the capture sinks and then
 * prepares the console form. That form, escaped and cut, is the key under which repeats are
 * counted, so the console sees a few of them and ReportRepeats the remaining totals. All of this
 * lives in one State with no locking of its own.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace lotmerge::log {
namespace {

// Distinct console lines remembered for their repeats; past this, new lines are not.
constexpr std::size_t kMaxRemembered = 4096;

struct Repeat {
    std::size_t times = 0;     // written or not, since start-up
    std::size_t reported = 1;  // the count last written
};

struct State {
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    ConsoleWriter writer;
    std::vector<CaptureSink*> captures;
    std::array<std::size_t, 3> counts{};
    std::map<std::pair<Level, std::string>, Repeat> repeats;

    State() {
        // spdlog registers the logger by name and throws if the name is taken, so this must run
        // once per process; the static in GetState sees to that.
        console = spdlog::stderr_color_mt("lotmerge");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

State& GetState() {
    static State state;
    return state;
}

void ToConsole(State& s, Level level, std::string_view text) {
    if (s.writer) {
        s.writer(level, text);
        return;
    }
    switch (level) {
        case Level::Info:
            // The text is passed as an argument, not as the format, so braces in it are printed as
            // they are.
            s.console->info("{}", text);
            break;
        case Level::Warning:
            s.console->warn("{}", text);
            break;
        case Level::Error:
            s.console->error("{}", text);
            break;
    }
}

// Strips trailing zeros: 1000 ends at 1 and passes, 20 ends at 2 and fails, and 0 fails as well.
bool IsPowerOfTen(std::size_t n) {
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxBytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    std::size_t used = 0;
    // The limit counts output bytes and is tested before each character, so an escape is never
    // split and may run slightly past it.
    for (; used < text.size() && out.size() < maxBytes; ++used) {
        const auto c = static_cast<unsigned char>(text[used]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    // Never end inside a UTF-8 sequence.
    while (used < text.size() && used > 0 &&
           (static_cast<unsigned char>(text[used]) & 0xC0) == 0x80) {
        // With "abcé" cut at 4 bytes, the next byte continues the é, so its first byte is dropped
        // too and 2 bytes are reported as left out.
        --used;
        out.pop_back();
    }
    if (used < text.size()) out += fmt::format("... ({} more bytes)", text.size() - used);
    return out;
}

void Write(Level level, std::string_view text) {
    State& s = GetState();
    ++s.counts[static_cast<std::size_t>(level)];
    for (CaptureSink* sink : s.captures)
        sink->_records.push_back({level, std::string(text)});
    if (!s.consoleEnabled) return;
    std::string line = Printable(text);
    auto it = s.repeats.find({level, line});
    if (it == s.repeats.end()) {
        // Once the map is full, a line not yet in it is printed every time it is logged.
        if (s.repeats.size() < kMaxRemembered)
            s.repeats.emplace(std::pair{level, line}, Repeat{1, 1});
        ToConsole(s, level, line);
        return;
    }
    Repeat& r = it->second;
    ++r.times;
    if (!IsPowerOfTen(r.times)) return;
    r.reported = r.times;
    ToConsole(s, level, fmt::format("{} (logged {} times so far)", line, r.times));
}

void ReportRepeats() {
    State& s = GetState();
    if (!s.consoleEnabled) return;
    for (auto& [key, r] : s.repeats) {
        // A line logged 12 times was last written at 10, so its total is due; one logged exactly
        // 10 times is skipped. Updating reported keeps a second call from writing the same total
        // again.
        if (r.times == r.reported) continue;
        r.reported = r.times;
        ToConsole(s, key.first, fmt::format("{} (logged {} times in all)", key.second, r.times));
    }
}

void SetConsoleWriter(ConsoleWriter writer) {
    GetState().writer = std::move(writer);
}

std::size_t Count(Level level) {
    return GetState().counts[static_cast<std::size_t>(level)];
}

void SetConsoleEnabled(bool enabled) {
    GetState().consoleEnabled = enabled;
}

CaptureSink::CaptureSink() {
    // Calling GetState here completes the State before the sink, so even a static sink is
    // destroyed first and its destructor can still unregister.
    GetState().captures.push_back(this);
}

CaptureSink::~CaptureSink() {
    auto& c = GetState().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::size_t CaptureSink::CountAt(Level level) const {
    return static_cast<std::size_t>(std::count_if(
        _records.begin(), _records.end(), [level](const Record& r) { return r.level == level; }));
}

bool CaptureSink::Contains(Level level, std::string_view fragment) const {
    return std::any_of(_records.begin(), _records.end(), [&](const Record& r) {
        return r.level == level && r.text.find(fragment) != std::string::npos;
    });
}

}  // namespace lotmerge::log
