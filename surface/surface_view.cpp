// surface_view: what it does, its mouse and keys, in the words --help prints.
#include "common/drawing.h"
#include "common/surface_controls.h"
#include "surface/surface_render.h"

constexpr const char* kAbout =
    "surface_view - a tube of revolution (u sin u turned about the x axis) on a\n"
    "50 x 50 grid, rebuilt and drawn on every pass.\n"
    "Mouse: the six boxes at the top left pick what a left drag does (shift,\n"
    "scale, rotate) and toggle fill, perspective and edges; a drag anywhere\n"
    "below or above them changes the view (a shift or scale stops at the int\n"
    "range). A key ends the program.\n";

int main(int argc, char** argv) {
    bgi::answer_arguments(argc, argv, kAbout);
    // Needs no starting values: SahneCiz has build_mesh rewrite all three grids before
    // draw_surface reads the view grid.
    SurfaceMesh mesh;
    // The lambda holds mesh by reference, so passes reuse one set of grids; run_frame's result
    // becomes the exit status.
    return run_frame(click_handler, move_handler, up_handler, [&mesh] { SahneCiz(mesh); });
}
