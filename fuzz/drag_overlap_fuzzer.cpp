// Fuzzes drag_overlap: drags of the rectangle and the cut at x = 350.
#include "fuzz/program_fuzzer.h"
#include "overlap/overlap.h"

namespace {
// The shapes of drag_overlap's main.
int quad[8], box[8], moved[8], front[8];

void reset() {
    BaslangicSekilleri(quad, box);
    for (int i = 0; i < 8; ++i) moved[i] = front[i] = 0;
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
