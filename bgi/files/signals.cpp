#include "bgi/files/signals.h"

#include <csignal>

namespace bgi {

namespace {

using Hook = void (*)();
Hook hooks[4] = {};
volatile std::sig_atomic_t hook_count = 0;

void on_signal(int sig) {
    for (int i = 0; i < hook_count; ++i) hooks[i]();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Whether sig, left to its default, ends the process: all but the stops,
// the continue and the ones ignored by default.
bool ends_the_process(int sig) {
    switch (sig) {
        case SIGSTOP: case SIGTSTP: case SIGTTIN: case SIGTTOU: case SIGCONT:
        case SIGCHLD: case SIGURG: case SIGWINCH:
            return false;
        default:
            return true;
    }
}

}  // namespace

void at_terminating_signal(Hook hook) {
    for (int i = 0; i < hook_count; ++i)
        if (hooks[i] == hook) return;
    if (hook_count == 4) return;
    hooks[hook_count] = hook;
    hook_count = hook_count + 1;
    if (hook_count > 1) return;
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction now {};
        // SIGKILL cannot be caught, and the C library keeps a few real-time
        // signals of its own: sigaction refuses those.
        if (!ends_the_process(sig) || sigaction(sig, nullptr, &now) != 0) continue;
        if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = sig == SIGXFSZ ? SIG_IGN : on_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

}  // namespace bgi
