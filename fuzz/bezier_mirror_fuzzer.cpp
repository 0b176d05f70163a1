// Fuzzes bezier_mirror: the nearest-point drags and the curve with its mirror image.
#include "beziercurve/editor.h"
#include "fuzz/program_fuzzer.h"

namespace {
void reset() {
    BaslangicNoktalari();
    yeniTop = false;
}
void scene() { SahneCiz(Egri::Ayna); }
}  // namespace

const fuzz::Program& fuzz::program() {
    static const Program p{"bezier_mirror", click_handler, move_handler, up_handler, scene, reset};
    return p;
}

FUZZ_PROGRAM_ENTRY_POINTS
