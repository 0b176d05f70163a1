// bezier_edit - a cubic Bezier curve over a pair of axes, with its closed
// control polygon and a marker on each of the four control points.
// Mouse: a press moves the nearest control point to the cursor; dragging
// keeps moving the point nearest to the cursor. Any key ends the program.
#include "beziercurve/editor.h"
#include "common/drawing.h"

int main() {
    BaslangicNoktalari();
    return run_frame(click_handler, move_handler, up_handler, [] { SahneCiz(Egri::Duz); });
}
