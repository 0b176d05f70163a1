#include "common/drawing.h"

#include <climits>

namespace {

// 600 - y, saturated so that no y, however far off the page, overflows.
int flip(int y) {
    long long v = 600LL - y;
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

void dogru(int x1, int y1, int x2, int y2) {
    line(x1, flip(y1), x2, flip(y2));
}

void dikdortgen(int x1, int y1, int x2, int y2) {
    rectangle(x1, flip(y1), x2, flip(y2));
}

void Renk(int c) {
    setcolor(c);
    setfillstyle(SOLID_FILL, c);
}

void RENK(int c) {
    Renk(c);
}
