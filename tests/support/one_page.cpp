// one_page - a test program that draws on the very page it shows, pass after
// pass: page 0 cleared, a green square where the last press was, page 0
// shown. The window must only ever show it whole. Ends like the programs do.
#include <cstdio>

#include "common/drawing.h"

namespace {

int press_x = -100, press_y = -100;

void click_handler(int x, int y) {
    press_x = x, press_y = y;
    std::printf("down %d %d\n", x, y);
    std::fflush(stdout);
}

}  // namespace

int main() {
    initwindow(800, 600);
    registermousehandler(WM_LBUTTONDOWN, click_handler);
    while (!kbhit()) {
        setactivepage(0);
        clearviewport();
        Renk(GREEN);
        int square[] = {press_x - 150, press_y - 150, press_x + 150, press_y - 150, press_x + 150, press_y + 150,
                        press_x - 150, press_y + 150};
        fillpoly(4, square);
        setcolor(WHITE);
        rectangle(0, 0, 799, 599);
        setvisualpage(0);
    }
    return 1;
}
