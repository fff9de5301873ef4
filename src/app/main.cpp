// lotmerge: the game. Opens the desktop window by default; --headless runs without one.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    const lotmerge::app::ParsedCommandLine parsed = lotmerge::app::ParseCommandLine(argc, argv);
    if (!parsed.run) {
        if (!parsed.error.empty()) std::fprintf(stderr, "lotmerge: %s\n", parsed.error.c_str());
        return parsed.exitStatus;
    }
    if (parsed.options.headless) return lotmerge::app::RunHeadless(parsed.options);
    return lotmerge::app::RunDesktop(parsed.options);
}
