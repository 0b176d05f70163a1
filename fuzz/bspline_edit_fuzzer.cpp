// Fuzzes bspline_edit: adds up to the 99-point limit, removals, moves, the
// mode menu and the spline scene.
#include "bspline/editor.h"
#include "fuzz/program_fuzzer.h"

namespace {
void reset() {
    BSpline::Basla();
    // The storage as the constructor leaves it: every slot (0, 0).
    for (int i = 0; i < BSpline::kKapasite; ++i) bSpline.Noktalar[i].Degistir(0, 0);
    NeYapacagiz = Ekle;
    basma = false;
}
void scene() { SahneCiz(); }
}  // namespace

const fuzz::Program& fuzz::program() {
    static const Program p{"bspline_edit", click_handler, move_handler, up_handler, scene, reset};
    return p;
}

FUZZ_PROGRAM_ENTRY_POINTS
