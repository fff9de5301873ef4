// lotmerge: the game. Opens the desktop window by default; --headless runs without one.
#include <csignal>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/QuitSignals.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
    // A closed standard error must fail the write, not end the game at its first line.
    std::signal(SIGPIPE, SIG_IGN);
    const lotmerge::app::ParsedCommandLine parsed = lotmerge::app::ParseCommandLine(argc, argv);
    if (!parsed.run) {
        if (!parsed.error.empty()) std::fprintf(stderr, "lotmerge: %s\n", parsed.error.c_str());
        return parsed.exitStatus;
    }
    const int status = parsed.options.headless ? lotmerge::app::RunHeadless(parsed.options)
                                               : lotmerge::app::RunDesktop(parsed.options);
    lotmerge::log::ReportRepeats();
    // The profile is saved and the report written: now SIGQUIT may have its core dump.
    std::fflush(nullptr);
    lotmerge::app::QuitSignals::RaiseDeferred();
    return status;
}
