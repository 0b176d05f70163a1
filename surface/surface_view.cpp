// surface_view - a tube of revolution (u sin u turned about the x axis) on a
// 50 x 50 grid, rebuilt and drawn on every pass.
// Mouse: the six boxes at the top left pick what a left drag does (shift,
// scale, rotate) and toggle fill, perspective and edges; a drag anywhere
// below or above them changes the view. A key ends the program.
#include "common/drawing.h"
#include "common/surface_controls.h"
#include "surface/surface_render.h"

int main() {
    SurfaceMesh mesh;
    return run_frame(click_handler, move_handler, up_handler, [&mesh] { SahneCiz(mesh); });
}
