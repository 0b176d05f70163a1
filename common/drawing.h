// drawing.h - the drawing helpers and the frame loop that all the programs share.
//
// dogru and dikdortgen take y-up coordinates: screen y = 600 - y, so y = 600 is
// the top row and y = 1 the bottom one. Renk and RENK set the line colour and
// the solid fill colour at once. Like the BGI calls, each takes the Site of
// its caller and hands it on with its own name as the helper: their calls
// are placed at the line of the program that called the helper.
#pragma once

#include "bgi/graphics.h"

// The turn between y-up coordinates and screen rows, the same both ways:
// 600 - y. A whole y saturates, so that no y, however far off the page,
// overflows; a fill corner turns before it is truncated, hence the double.
int flip_y(int y);
inline double flip_y(double y) { return 600 - y; }

// A line between two y-up points.
void dogru(int x1, int y1, int x2, int y2, bgi::Site at = bgi::Site::here());
// A rectangle outline between two y-up corners.
void dikdortgen(int x1, int y1, int x2, int y2, bgi::Site at = bgi::Site::here());
// Outline and solid fill both in colour c.
void Renk(int c, bgi::Site at = bgi::Site::here());
void RENK(int c, bgi::Site at = bgi::Site::here());

// The frame of every program's main: opens the 800 x 600 window, registers
// the three mouse handlers (press, move, release, in this order) and then,
// until kbhit() reports a key, draws scene() on the other of pages 0 and 1
// and shows it. Returns 1, the programs' exit status.
template <class Scene>
int run_frame(MouseHandler click, MouseHandler move, MouseHandler up, Scene scene) {
    initwindow(800, 600);
    registermousehandler(WM_LBUTTONDOWN, click);
    registermousehandler(WM_MOUSEMOVE, move);
    registermousehandler(WM_LBUTTONUP, up);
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
