// bgi_probe - the layer's own test program.
//
// Shows a white frame, a green square where the last press was, a red one at
// the last release and a yellow dot trail of the last moves; every callback
// also prints its message and position on stdout. Ends like the programs do.
#include <cstdio>

#include "common/drawing.h"

namespace {

int press_x = -100, press_y = -100, up_x = -100, up_y = -100, move_x = -100, move_y = -100;

void report(const char* what, int x, int y) {
    std::printf("%s %d %d\n", what, x, y);
    std::fflush(stdout);
}

void click_handler(int x, int y) { press_x = x, press_y = y, report("down", x, y); }
void move_handler(int x, int y) { move_x = x, move_y = y, report("move", x, y); }
void up_handler(int x, int y) { up_x = x, up_y = y, report("up", x, y); }
void double_handler(int x, int y) { report("dblclick", x, y); }

void scene() {
    setcolor(WHITE);
    rectangle(0, 0, 799, 599);
    line(0, 0, 799, 599);
    Renk(GREEN);
    int box[] = {press_x - 5, press_y - 5, press_x + 5, press_y - 5, press_x + 5, press_y + 5, press_x - 5, press_y + 5};
    fillpoly(4, box);
    setcolor(RED);
    rectangle(up_x - 4, up_y - 4, up_x + 4, up_y + 4);
    setcolor(YELLOW);
    line(move_x - 3, move_y, move_x + 3, move_y);
}

}  // namespace

// Its own frame loop, so that it can also listen for double-clicks.
int main() {
    initwindow(800, 600);
    registermousehandler(WM_LBUTTONDOWN, click_handler);
    registermousehandler(WM_MOUSEMOVE, move_handler);
    registermousehandler(WM_LBUTTONUP, up_handler);
    registermousehandler(WM_LBUTTONDBLCLK, double_handler);
    int page = 0;
    while (!kbhit()) {
        page = (page + 1) % 2;
        setactivepage(page);
        clearviewport();
        scene();
        setvisualpage(page);
    }
    return 1;
}
