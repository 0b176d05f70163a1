// Fuzzes bezier_surface: the menu strip, shift, scale and turn drags, and the
// patch transformed and drawn with fill, perspective and edges in any state.
#include "beziersurface/patch.h"
#include "beziersurface/viewer.h"
#include "fuzz/program_fuzzer.h"
#include "fuzz/surface_controls_state.h"

namespace {
void reset() {
    static bool built = (build_patch(), true);
    (void)built;
    fuzz::reset_view();
}
}  // namespace

const fuzz::Program& fuzz::program() {
    static const Program p{"bezier_surface", click_handler, move_handler, up_handler,
                           SahneCiz, reset};
    return p;
}

FUZZ_PROGRAM_ENTRY_POINTS
