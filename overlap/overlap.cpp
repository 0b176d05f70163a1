#include "overlap/overlap.h"

#include "common/drawing.h"
#include "common/int_sum.h"

int x, y;
bool surukle;
int refx, refy;
int farkx, farky;
int tx, ty;

void click_handler(int mx, int my) {
    surukle = true;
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

void Hesapla(int* box, int* moved, int* front) {
    for (int i = 0; i < 4; ++i) {
        moved[2 * i] = front[2 * i] = saturated_sum(box[2 * i], x);
        moved[2 * i + 1] = front[2 * i + 1] = saturated_sum(box[2 * i + 1], y);
        // Wholly left of the cut: front collapses onto the left edge.
        if (x < -350)
            front[2 * i] = 0;
        // Straddling the cut: the left edge (points 0 and 3) stops at 350.
        else if (x < -50 && i % 3 == 0)
            front[2 * i] = box[2 * i] - 50;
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
