// bezier_surface: what it does, its mouse and keys, in the words --help prints.
#include "beziersurface/patch.h"
#include "beziersurface/viewer.h"
#include "common/drawing.h"
#include "common/surface_controls.h"

// The adjacent literals join into one string, so each line needs its own \n.
constexpr const char* kAbout =
    "bezier_surface - a 20 x 20 patch swept from a cubic Bezier curve and a\n"
    "parabola, drawn as white grid lines over green axes, with its faces toward\n"
    "the viewer shaded when fill is on.\n"
    "Mouse: the six boxes top left pick what a drag does (shift, scale, turn) and\n"
    "switch fill, perspective and edges; a drag anywhere else changes the view\n"
    "(a shift or scale stops at the int range).\n"
    "Any key ends the program.\n";

int main(int argc, char** argv) {
    bgi::answer_arguments(argc, argv, kAbout);
    // Must precede run_frame: transform_patch only reads patch, which is all zeros until filled
    // here.
    build_patch();
    // SahneCiz transforms patch afresh on each call, so changed view state shows in the next
    // scene.
    return run_frame(click_handler, move_handler, up_handler, SahneCiz);
}
