#pragma once
// A small world for the movement and timer tests: the systems under test with the world time
// ahead of them (see SystemsWorld). The first tick starts the clock without advancing it.

#include <string>
#include <utility>
#include <vector>

#include "common/SystemsWorld.h"

namespace lotmerge::traffictest {

class MovementTimingWorld : public testing::SystemsWorld {
public:
    // `systems`: qualified names from the program's registry; `extra`: test-only systems.
    explicit MovementTimingWorld(const std::vector<std::string>& systems,
                                 std::vector<ecs::SystemTypeInfo> extra = {})
        : SystemsWorld(WithWorldTime(systems), std::move(extra)) {}

private:
    static std::vector<std::string> WithWorldTime(const std::vector<std::string>& systems) {
        std::vector<std::string> names = {"Timing.UpdateTimeSystem"};
        names.insert(names.end(), systems.begin(), systems.end());
        return names;
    }
};

}  // namespace lotmerge::traffictest
