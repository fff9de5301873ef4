/*
 * Measures systems between paired begin and end calls and keeps the latest time of each for the
 * overlay's list.
 */
#include "app/overlay/SystemTimings.h"

#include <algorithm>

namespace lotmerge::app {

void SystemTimings::BeginSystem(const ecs::SystemBase& system) {
    // A stack, because a group's update encloses those of its systems.
    _open.emplace_back(&system, Clock::now());
}

void SystemTimings::EndSystem(const ecs::SystemBase& system) {
    // An end that does not match the innermost open begin is ignored.
    if (_open.empty() || _open.back().first != &system) return;
    const auto elapsed = Clock::now() - _open.back().second;
    _open.pop_back();
    // Checked after the pop, so the stack stays balanced. A group's time would count its members
    // twice.
    if (dynamic_cast<const ecs::ComponentSystemGroup*>(&system)) return;
    _last[&system] = {system.Name(), std::chrono::duration<double, std::micro>(elapsed).count()};
}

std::vector<SystemTimings::Entry> SystemTimings::Slowest(std::size_t count) const {
    std::vector<Entry> out;
    out.reserve(_last.size());
    for (const auto& [system, entry] : _last)
        out.push_back(entry);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        // Equal times go by name, since the map's own order is arbitrary.
        return a.micros != b.micros ? a.micros > b.micros : a.name < b.name;
    });
    if (out.size() > count) out.resize(count);
    return out;
}

}  // namespace lotmerge::app
