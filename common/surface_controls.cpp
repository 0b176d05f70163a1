#include "common/surface_controls.h"

#include "bgi/graphics.h"
#include "common/int_sum.h"

namespace {

constexpr int kBoxCount = 6;
constexpr int kBoxColour[kBoxCount] = {GREEN, RED, BLUE, MAGENTA, LIGHTGRAY, BROWN};

int box_left(int k) { return 10 + 14 * k; }

// The variables a drag changes in the current mode.
int& first_of_pair() {
    if (Tip == 0) return xKaydir;
    if (Tip == 1) return xBuyut;
    return alfa;
}

int& second_of_pair() {
    if (Tip == 0) return yKaydir;
    if (Tip == 1) return yBuyut;
    return beta;
}

void press_box(int k) {
    switch (k) {
        case 0: Tip = 0; break;
        case 1: Tip = 1; break;
        case 2: Tip = 2; break;
        case 3: boya = !boya; break;
        case 4: egik = !egik; break;
        case 5: cizik = !cizik; break;
    }
}

}  // namespace

void SecmeMenusu() {
    for (int k = 0; k < kBoxCount; ++k) {
        setcolor(kBoxColour[k]);
        rectangle(box_left(k), 10, box_left(k) + 10, 20);
    }
    setcolor(WHITE);
    rectangle(12 + 14 * Tip, 12, 18 + 14 * Tip, 18);
    if (boya) rectangle(54, 12, 60, 18);
    if (egik) rectangle(68, 12, 74, 18);
    if (cizik) rectangle(82, 12, 88, 18);
}

void click_handler(int x, int y) {
    // The whole row is the menu's: a press there never starts a drag, and
    // only one strictly inside a box outline acts.
    if (y >= 11 && y <= 19) {
        for (int k = 0; k < kBoxCount; ++k) {
            if (x > box_left(k) && x < box_left(k) + 10) press_box(k);
        }
        return;
    }
    click = true;
    tmpClickX = x;
    tmpClickY = y;
    tmpX = first_of_pair();
    tmpY = second_of_pair();
}

void move_handler(int x, int y) {
    if (!click) return;
    int dx = x - tmpClickX;  // rightward positive
    int dy = tmpClickY - y;  // upward positive
    if (Tip == 0 || Tip == 1) {
        // Drags add up; a shift or scale stops at the int range.
        first_of_pair() = saturated_sum(tmpX, dx);
        second_of_pair() = saturated_sum(tmpY, dy);
    } else {
        // Truncating remainder: a drag may leave an angle negative.
        alfa = (tmpX - dx) % 360;
        beta = (tmpY + dy) % 360;
    }
}

void up_handler(int, int) {
    click = false;
}
