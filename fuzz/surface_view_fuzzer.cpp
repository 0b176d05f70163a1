// Fuzzes surface_view: the menu strip, shift, scale and turn drags, and the
// tube rebuilt and drawn with fill, perspective and edges in any state.
#include "fuzz/program_fuzzer.h"
#include "fuzz/surface_controls_state.h"
#include "surface/surface_render.h"

namespace {
SurfaceMesh mesh;

void scene() { SahneCiz(mesh); }
}  // namespace

const fuzz::Program& fuzz::program() {
    static const Program p{"surface_view", click_handler, move_handler, up_handler, scene,
                           reset_view};
    return p;
}

FUZZ_PROGRAM_ENTRY_POINTS
