// signals.h - what a run leaves when a signal ends it.
//
// Every signal that ends a process unless it is caught (SIGHUP, SIGINT,
// SIGTERM, SIGPIPE, SIGALRM, SIGXCPU, SIGPROF, SIGIO, SIGPWR, the user and
// real-time signals, the faults such as SIGSEGV and SIGABRT: all but SIGKILL,
// which cannot be) is caught once something asks: each hook runs, then the
// signal ends the process as it would have. The trace writes out its whole
// lines; a picture being written removes its temporary. A signal that the
// run was started with ignored (nohup's SIGHUP) stays ignored, and one that
// something else handles already (a sanitizer's SIGSEGV) is left to it.
//
// SIGXFSZ, a file grown past the file-size limit (ulimit -f), is ignored
// instead: the write then fails as on a full disk, and is reported as one;
// the run goes on.
#pragma once

namespace bgi {

// Adds hook (async-signal-safe, run in the order added) and catches the
// signals, if they are not caught already. At most four hooks.
void at_terminating_signal(void (*hook)());

}  // namespace bgi
