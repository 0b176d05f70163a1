// Fuzzes bezier_edit: the nearest-point drags and the plain curve scene.
#include "beziercurve/editor.h"
#include "fuzz/program_fuzzer.h"

namespace {
void reset() {
    BaslangicNoktalari();
    yeniTop = false;
}
void scene() { SahneCiz(Egri::Duz); }
}  // namespace

const fuzz::Program& fuzz::program() {
    static const Program p{"bezier_edit", click_handler, move_handler, up_handler, scene, reset};
    return p;
}

FUZZ_PROGRAM_ENTRY_POINTS
