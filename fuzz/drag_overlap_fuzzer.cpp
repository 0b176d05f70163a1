// Fuzzes drag_overlap: drags of the rectangle and the cut at x = 350.
#include "fuzz/program_fuzzer.h"
#include "overlap/overlap.h"

namespace {
// The shapes of drag_overlap's main.
int quad[8], box[8], moved[8], front[8];

void reset() {
    const int q[8] = {200, 200, 500, 250, 500, 450, 200, 500};
    const int b[8] = {400, 200, 700, 200, 700, 400, 400, 400};
    for (int i = 0; i < 8; ++i) quad[i] = q[i], box[i] = b[i], moved[i] = front[i] = 0;
    x = y = refx = refy = farkx = farky = tx = ty = 0;
    surukle = false;
}
void scene() { SahneCiz(quad, box, moved, front); }
}  // namespace

const fuzz::Program& fuzz::program() {
    static const Program p{"drag_overlap", click_handler, move_handler, up_handler, scene, reset};
    return p;
}

FUZZ_PROGRAM_ENTRY_POINTS
