#pragma once
// SIGINT, SIGTERM and SIGHUP ask the running front end to quit in order (as closing the window
// does: the game loses focus, the profile saves), instead of killing the process mid-frame.
// SIGQUIT does the same and then, once the run has ended, ends the process with SIGQUIT's own
// core dump. SIGPIPE is ignored: a closed standard error or output must not end the game at its
// next line; the write fails and is reported where it matters.

namespace lotmerge::app {

class QuitSignals {
public:
    // Installs the handlers; a second signal while quitting still ends the process at once.
    static void Install();
    static bool Requested();
    // Forgets an earlier request (tests, a second run in one process).
    static void Clear();
    // After the run has ended in order: a SIGQUIT that asked for it is raised again with its
    // default action (the core dump). Returns only when there is none.
    static void RaiseDeferred();
};

}  // namespace lotmerge::app
