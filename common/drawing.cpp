/*
 * Thin wrappers that turn y-up coordinates into screen rows and pass the caller's Site along.
 */
#include "common/drawing.h"

#include <climits>

int flip_y(int y) {
    // INT_MIN would give 2147484248, past int; INT_MAX gives -2147483047, which fits, so only the
    // top is clamped.
    long long v = 600LL - y;
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

void dogru(int x1, int y1, int x2, int y2, bgi::Site at) {
    line(x1, flip_y(y1), x2, flip_y(y2), at.via("dogru"));
}

void dikdortgen(int x1, int y1, int x2, int y2, bgi::Site at) {
    rectangle(x1, flip_y(y1), x2, flip_y(y2), at.via("dikdortgen"));
}

void Renk(int c, bgi::Site at) {
    setcolor(c, at.via("Renk"));
    setfillstyle(SOLID_FILL, c, at.via("Renk"));
}

void RENK(int c, bgi::Site at) {
    Renk(c, at.via("RENK"));
}
