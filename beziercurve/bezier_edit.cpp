// bezier_edit: what it does, its mouse and keys, in the words --help prints.
#include "beziercurve/editor.h"
#include "common/drawing.h"

constexpr const char* kAbout =
    "bezier_edit - a cubic Bezier curve over a pair of axes, with its closed\n"
    "control polygon and a marker on each of the four control points.\n"
    "Mouse: a press moves the nearest control point to the cursor; dragging\n"
    "keeps moving the point nearest to the cursor. Any key ends the program.\n";

int main(int argc, char** argv) {
    bgi::answer_arguments(argc, argv, kAbout);
    BaslangicNoktalari();
    return run_frame(click_handler, move_handler, up_handler, [] { SahneCiz(Egri::Duz); });
}
