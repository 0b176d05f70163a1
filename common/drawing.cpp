#include "common/drawing.h"

#include <climits>

namespace {

// 600 - y, saturated so that no y, however far off the page, overflows.
int flip(int y) {
    long long v = 600LL - y;
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

void dogru(int x1, int y1, int x2, int y2, bgi::Site at) {
    line(x1, flip(y1), x2, flip(y2), at.via("dogru"));
}

void dikdortgen(int x1, int y1, int x2, int y2, bgi::Site at) {
    rectangle(x1, flip(y1), x2, flip(y2), at.via("dikdortgen"));
}

void Renk(int c, bgi::Site at) {
    setcolor(c, at.via("Renk"));
    setfillstyle(SOLID_FILL, c, at.via("Renk"));
}

void RENK(int c, bgi::Site at) {
    Renk(c, at.via("RENK"));
}
