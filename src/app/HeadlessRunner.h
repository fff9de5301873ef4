#pragma once
// Runs the real game without a window, as fast as it can, with a fixed frame delta, and
// writes what it did as a JSON report.

#include <cstdint>
#include <string>

namespace lotmerge::app {

struct RunOptions {
    std::string dataDir;
    std::string contentDir = "content";
    std::uint64_t seed = 1;
    int frames = 600;
    float fixedDelta = 1.0f / 60.0f;
    std::string reportPath;
};

// Returns the process exit status.
int RunHeadless(const RunOptions& options);

}  // namespace lotmerge::app
