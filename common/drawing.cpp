#include "common/drawing.h"

#include <algorithm>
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

void dogru_strip(int n, const int* xs, const int* ys) {
    // The points flipped a run at a time; each run starts at the last one's end.
    constexpr int kRun = 128;
    int flipped[kRun + 1];
    for (int from = 0; from < n; from += kRun) {
        const int pieces = std::min(kRun, n - from);
        for (int k = 0; k <= pieces; ++k) flipped[k] = flip(ys[from + k]);
        line_strip(pieces, xs + from, flipped);
    }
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
