#include "app/QuitSignals.h"

#include <csignal>

namespace lotmerge::app {

namespace {

volatile std::sig_atomic_t g_requested = 0;

extern "C" void OnQuitSignal(int signal) {
    if (g_requested) {
        // Asked twice: the orderly way is stuck, so go now with the usual meaning.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_requested = 1;
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignals::Requested() {
    return g_requested != 0;
}

void QuitSignals::Clear() {
    g_requested = 0;
}

}  // namespace lotmerge::app
