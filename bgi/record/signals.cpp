/*
 * Runs up to four registered hooks when a terminating signal arrives, then lets that signal end
 * the process.
 */
#include "bgi/record/signals.h"

#include <csignal>
#include <initializer_list>

namespace bgi {

namespace {

using Hook = void (*)();
Hook hooks[4] = {};
volatile std::sig_atomic_t hook_count = 0;

void on_signal(int sig) {
    for (int i = 0; i < hook_count; ++i) hooks[i]();
    std::signal(sig, SIG_DFL);
    // Blocked while its own handler runs, the signal stays pending and takes its default action
    // once on_signal returns.
    std::raise(sig);
}

}  // namespace

void at_terminating_signal(Hook hook) {
    for (int i = 0; i < hook_count; ++i)
        if (hooks[i] == hook) return;
    if (hook_count == 4) return;
    hooks[hook_count] = hook;
    hook_count = hook_count + 1;
    // Later hooks need no installing: on_signal reads the table afresh.
    if (hook_count > 1) return;
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGABRT}) {
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

}  // namespace bgi
