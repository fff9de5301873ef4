#pragma once
// SIGINT and SIGTERM ask the running front end to quit in order (as closing the window does:
// the game loses focus, the profile saves), instead of killing the process mid-frame.

namespace lotmerge::app {

class QuitSignals {
public:
    // Installs the handlers; a second signal while quitting still ends the process at once.
    static void Install();
    static bool Requested();
    // Forgets an earlier request (tests, a second run in one process).
    static void Clear();
};

}  // namespace lotmerge::app
