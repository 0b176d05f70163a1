// signals.h - what a run leaves when a terminating signal ends it.
//
// The signals a user or the system sends to end a run (SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGABRT) are caught
// once something asks: each hook runs, then the signal ends the process as
// it would have. The trace writes out its whole lines; a picture being
// written removes its temporary.
#pragma once

namespace bgi {

// Adds hook (async-signal-safe, run in the order added) and catches the
// signals, if they are not caught already. At most four hooks.
void at_terminating_signal(void (*hook)());

}  // namespace bgi
