// drag_overlap: what it does, its mouse and keys, in the words --help prints.
#include "common/drawing.h"
#include "overlap/overlap.h"

// Sets up the two shapes once, then hands the mouse handlers and a drawing lambda to run_frame,
// whose result becomes the exit status.
constexpr const char* kAbout =
    "drag_overlap - a green rectangle and a fixed blue quadrilateral; left of\n"
    "x = 350 the rectangle passes behind the quadrilateral, right of it in front.\n"
    "Mouse: press anywhere and drag to move the rectangle; drags add up (the\n"
    "position stops at the int range). Any key ends the program.\n";

int main(int argc, char** argv) {
    bgi::answer_arguments(argc, argv, kAbout);
    int quad[8], box[8];
    BaslangicSekilleri(quad, box);
    int moved[8] = {};
    int front[8] = {};
    // The lambda captures the four arrays by reference, so they must outlive run_frame.
    return run_frame(click_handler, move_handler, up_handler,
                     [&] { SahneCiz(quad, box, moved, front); });
}
