// bspline_edit: what it does, its mouse and keys, in the words --help prints.
#include "bspline/editor.h"
#include "common/drawing.h"

constexpr const char* kAbout =
    "bspline_edit - a uniform cubic B-spline editor: white control points, the\n"
    "dark gray control polygon and the curve, segments alternating light red and\n"
    "yellow.\n"
    "Mouse: the green, red and blue boxes at the top left select adding,\n"
    "removing or moving points; a press elsewhere adds a point, removes the\n"
    "nearest one or moves the nearest one to the cursor (and keeps dragging while\n"
    "held). Adds and removals print the new count (\"Ekle 3\", \"Cikar 2\").\n"
    "Any key ends the program.\n";

int main(int argc, char** argv) {
    // Comes before the window opens, so --help needs no display.
    bgi::answer_arguments(argc, argv, kAbout);
    // The BSpline constructor leaves the shared count alone; this sets it to 0 before a handler or
    // the drawing reads it.
    BSpline::Basla();
    // Returns 1 once a key is seen, so status 1 is the normal end.
    return run_frame(click_handler, move_handler, up_handler, SahneCiz);
}
