#include "app/QuitSignals.h"

#include <csignal>

namespace lotmerge::app {

namespace {

volatile std::sig_atomic_t g_requested = 0;
volatile std::sig_atomic_t g_deferred = 0;  // a signal to raise again once the run has ended

extern "C" void OnQuitSignal(int signal) {
    if (g_requested) {
        // Asked twice: the orderly way is stuck, so go now with the usual meaning.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (signal == SIGQUIT) g_deferred = SIGQUIT;
    g_requested = 1;
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool QuitSignals::Requested() {
    return g_requested != 0;
}

void QuitSignals::Clear() {
    g_requested = 0;
    g_deferred = 0;
}

void QuitSignals::RaiseDeferred() {
    const int signal = g_deferred;
    if (!signal) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace lotmerge::app
