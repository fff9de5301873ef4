#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace lotmerge::log {
namespace {

struct State {
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    std::vector<CaptureSink*> captures;
    std::array<std::size_t, 3> counts{};

    State() {
        console = spdlog::stderr_color_mt("lotmerge");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void Write(Level level, std::string_view text) {
    State& s = GetState();
    ++s.counts[static_cast<std::size_t>(level)];
    for (CaptureSink* sink : s.captures)
        sink->_records.push_back({level, std::string(text)});
    if (!s.consoleEnabled) return;
    switch (level) {
        case Level::Info:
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

std::size_t Count(Level level) {
    return GetState().counts[static_cast<std::size_t>(level)];
}

void SetConsoleEnabled(bool enabled) {
    GetState().consoleEnabled = enabled;
}

CaptureSink::CaptureSink() {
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
