#pragma once
// Times every system update of the last tick with the wall clock (front end only; the game
// itself never reads it), for the developer overlay.

#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ecs/System.h"

namespace lotmerge::app {

class SystemTimings final : public ecs::ISystemProfiler {
public:
    struct Entry {
        std::string_view name;
        double micros = 0.0;
    };

    void BeginSystem(const ecs::SystemBase& system) override;
    void EndSystem(const ecs::SystemBase& system) override;
    // The systems (groups left out) of the last tick, slowest first.
    std::vector<Entry> Slowest(std::size_t count) const;

private:
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<const ecs::SystemBase*, Clock::time_point>> _open;
    std::unordered_map<const ecs::SystemBase*, Entry> _last;
};

}  // namespace lotmerge::app
