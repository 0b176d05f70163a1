// endless - a program for the browser tests alone, built into the site by
// its toolchain: it draws a green box top left and, after a press, a pass
// that never ends (a press left of x = 400) or one that traps (a press
// right of it: abort). The page must stay usable either way, say what
// happened, and start it again.
#include <cstdlib>

#include "common/drawing.h"

namespace {

int asked = 0;  // 0 nothing, 1 a pass that never ends, 2 a trap

void click_handler(int x, int) { asked = x < 400 ? 1 : 2; }

void never_ends() {
    // The count is volatile: the loop has an effect, and stays a loop.
    volatile unsigned count = 0;
    for (;;) count = count + 1;
}

void scene() {
    Renk(GREEN);
    rectangle(10, 10, 60, 60);
    if (asked == 1) never_ends();
    if (asked == 2) std::abort();
}

}  // namespace

int main() { return run_frame(click_handler, nullptr, nullptr, scene); }
