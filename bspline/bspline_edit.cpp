// bspline_edit - a uniform cubic B-spline editor: white control points, the
// dark gray control polygon and the curve, segments alternating light red and
// yellow. Mouse: the green, red and blue boxes at the top left select adding,
// removing or moving points; a press elsewhere adds a point, removes the
// nearest one or moves the nearest one to the cursor (and keeps dragging while
// held). Adds and removals print the new count. Any key ends the program.
#include "bspline/editor.h"
#include "common/drawing.h"

int main() {
    BSpline::Basla();
    return run_frame(click_handler, move_handler, up_handler, SahneCiz);
}
