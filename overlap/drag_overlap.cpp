// drag_overlap - a green rectangle and a fixed blue quadrilateral; left of
// x = 350 the rectangle passes behind the quadrilateral, right of it in front.
// Mouse: press anywhere and drag to move the rectangle; drags add up.
// Any key ends the program.
#include "common/drawing.h"
#include "overlap/overlap.h"

int main() {
    int quad[8] = {200, 200, 500, 250, 500, 450, 200, 500};
    int box[8] = {400, 200, 700, 200, 700, 400, 400, 400};
    int moved[8] = {};
    int front[8] = {};
    return run_frame(click_handler, move_handler, up_handler,
                     [&] { SahneCiz(quad, box, moved, front); });
}
