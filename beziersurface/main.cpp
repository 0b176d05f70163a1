// bezier_surface - a 20 x 20 patch swept from a cubic Bezier curve and a
// parabola, drawn as white grid lines over green axes, with its faces toward
// the viewer shaded when fill is on.
// Mouse: the six boxes top left pick what a drag does (shift, scale, turn) and
// switch fill, perspective and edges; a drag anywhere else changes the view.
// Any key ends the program.
#include "beziersurface/patch.h"
#include "beziersurface/viewer.h"
#include "common/drawing.h"
#include "common/surface_controls.h"

int main() {
    build_patch();
    return run_frame(click_handler, move_handler, up_handler, bezier_surface_scene);
}
