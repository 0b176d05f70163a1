#include "common/drawing.h"

#include <algorithm>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// 600 - y, saturated so that no y, however far off the page, overflows.
int flip(int y) {
    long long v = 600LL - y;
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// flip() of n values.
void flip_run(const int* ys, int n, int* out) {
    int k = 0;
#if defined(__SSE2__)
    // Four at a time: 600 - y wraps just where flip() saturates, for
    // y <= INT_MIN + 600.
    const __m128i base = _mm_set1_epi32(600), edge = _mm_set1_epi32(INT_MIN + 601), top = _mm_set1_epi32(INT_MAX);
    for (; k + 4 <= n; k += 4) {
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ys + k));
        const __m128i wraps = _mm_cmplt_epi32(y, edge);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_or_si128(_mm_and_si128(wraps, top), _mm_andnot_si128(wraps, _mm_sub_epi32(base, y))));
    }
#endif
    for (; k < n; ++k) out[k] = flip(ys[k]);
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
        flip_run(ys + from, pieces + 1, flipped);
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
