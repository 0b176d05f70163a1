// bezier_mirror - the Bezier curve editor that also draws the curve's mirror
// image, in brown, in the white diagonal through the axes' crossing.
// Mouse: a press moves the nearest control point to the cursor; dragging
// keeps moving the point nearest to the cursor. Any key ends the program.
#include "beziercurve/editor.h"
#include "common/drawing.h"

int main() {
    BaslangicNoktalari();
    return run_frame(click_handler, move_handler, up_handler, [] { SahneCiz(Egri::Ayna); });
}
