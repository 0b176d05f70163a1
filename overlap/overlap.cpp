#include "overlap/overlap.h"

#include "common/drawing.h"
#include "common/int_sum.h"

int x, y;
bool surukle;
int refx, refy;
int farkx, farky;
int tx, ty;

void BaslangicSekilleri(int* quad, int* box) {
    const int start_quad[8] = {200, 200, 500, 250, 500, 450, 200, 500};
    const int start_box[8] = {400, 200, 700, 200, 700, 400, 400, 400};
    for (int i = 0; i < 8; ++i) {
        quad[i] = start_quad[i];
        box[i] = start_box[i];
    }
}

void click_handler(int mx, int my) {
    surukle = true;
    // Cleared so that a release without a move leaves the offset as it was.
    farkx = farky = 0;
    refx = mx;
    refy = my;
    tx = x;
    ty = y;
}

void move_handler(int mx, int my) {
    if (!surukle) return;
    farkx = mx - refx;
    farky = my - refy;
    // Drags add up; the position stops at the int range.
    x = saturated_sum(farkx, tx);
    y = saturated_sum(farky, ty);
}

void up_handler(int, int) {
    surukle = false;
    x = saturated_sum(farkx, tx);
    y = saturated_sum(farky, ty);
}

namespace {

constexpr int kCut = 350;  // the line along which the rectangle passes through

}  // namespace

void Hesapla(int* box, int* moved, int* front) {
    for (int i = 0; i < 4; ++i) {
        moved[2 * i] = saturated_sum(box[2 * i], x);
        moved[2 * i + 1] = saturated_sum(box[2 * i + 1], y);
    }
    // Points 1 and 2 are the right edge.
    const bool left_of_cut = moved[2] < kCut;
    for (int i = 0; i < 4; ++i) {
        front[2 * i] = moved[2 * i];
        front[2 * i + 1] = moved[2 * i + 1];
        // Wholly left of the cut: front collapses onto the window's left edge.
        if (left_of_cut)
            front[2 * i] = 0;
        // Straddling it: the part left of the cut is cut away.
        else if (front[2 * i] < kCut)
            front[2 * i] = kCut;
    }
}

void SahneCiz(int* quad, int* box, int* moved, int* front) {
    Hesapla(box, moved, front);
    RENK(GREEN);
    fillpoly(4, moved);
    RENK(BLUE);
    fillpoly(4, quad);
    RENK(GREEN);
    fillpoly(4, front);
}
