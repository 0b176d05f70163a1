// keep_passes.cpp - linked into a program, it keeps every pass as the
// browser build does (bgi/record/pass.h: the calls, their sites and the page
// as the pass found it), so that make bench-web times the native pass doing
// the page's work.
#include "bgi/record/pass.h"

namespace {

struct KeepPasses {
    KeepPasses() { bgi::keep_passes(true); }
} keep;

}  // namespace
