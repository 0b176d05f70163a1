#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bgi/raster.h"
#include "bgi/reciprocal.h"

namespace bgi {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

i64 floor_div(i128 n, i64 d) {  // d > 0
    i128 q = n / d;
    if (n % d != 0 && n < 0) --q;
    return static_cast<i64>(q);
}

constexpr i64 floor_div64(i64 n, i64 d) {  // d > 0
    i64 q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// Smallest a in [lo, hi] with pred(a), pred false then true; hi + 1 if none.
template <class Pred>
i64 first_true(i64 lo, i64 hi, Pred pred) {
    i64 end = hi + 1;
    while (lo < end) {
        i64 mid = lo + (end - lo) / 2;
        if (pred(mid)) end = mid; else lo = mid + 1;
    }
    return lo;
}

// Walks a line along its major axis a (a0 <= a1, |b1 - b0| <= a1 - a0).
// Steep lines have y as their major axis.
template <bool Steep>
[[gnu::noinline]] void walk(Page& p, i64 a0, i64 b0, i64 a1, i64 b1, std::uint32_t rgb) {
    constexpr i64 kMajor = Steep ? kHeight : kWidth;
    constexpr i64 kMinor = Steep ? kWidth : kHeight;
    auto plot = [&](i64 a, i64 b) {
        if constexpr (Steep) p.px[a][b] = rgb; else p.px[b][a] = rgb;
    };
    const i64 da = a1 - a0, db = b1 - b0;
    if (da == 0) {
        if (a0 >= 0 && a0 < kMajor && b0 >= 0 && b0 < kMinor) plot(a0, b0);
        return;
    }
    const i64 step = 2 * da;
    // Clip the major range to the page, then to where the minor one is on
    // it; minor() is monotone, so each bound is a binary search. Ends within
    // +-2^29 keep every product inside 64 bits. The minor coordinate at a
    // is b0 + floor((2 (a - a0) db + da) / (2 da)).
    const bool narrow = std::max({std::llabs(a0), std::llabs(a1), std::llabs(b0), std::llabs(b1)}) < (i64(1) << 29);
    auto minor = [&](i64 a) {
        if (narrow) return b0 + floor_div64(2 * (a - a0) * db + da, step);
        return b0 + floor_div(i128(2) * (a - a0) * db + da, step);
    };
    i64 lo = std::max<i64>(a0, 0), hi = std::min<i64>(a1, kMajor - 1);
    if (lo > hi) return;
    if (db >= 0) {
        lo = first_true(lo, hi, [&](i64 a) { return minor(a) >= 0; });
        hi = first_true(lo, hi, [&](i64 a) { return minor(a) > kMinor - 1; }) - 1;
    } else {
        lo = first_true(lo, hi, [&](i64 a) { return minor(a) <= kMinor - 1; });
        hi = first_true(lo, hi, [&](i64 a) { return minor(a) < 0; }) - 1;
    }
    if (lo > hi) return;
    // Start at the first visible pixel, with its exact error term.
    i128 n = i128(2) * (lo - a0) * db + da;
    i64 q = floor_div(n, step);
    i64 r = static_cast<i64>(n - i128(q) * step);
    i64 b = b0 + q;
    // Bresenham: r is 2 da times the fraction of the minor step taken so far.
    for (i64 a = lo; a <= hi; ++a) {
        plot(a, b);
        r += 2 * db;
        if (r >= step) { r -= step; ++b; }
        else if (r < 0) { r += step; --b; }
    }
}

// A line with both ends on the page: no clipping, and every number small.
// Pixel i along the major axis (from the end with the smaller major
// coordinate) sits floor((2 i |db| + c) / (2 da)) minor steps from the start,
// where c = da rounds half up and c = da - 1 does the same for a line going
// down the minor axis (floor(x + 1/2) of a negative offset). The quotient is
// taken as a 32.32 fixed-point product with the reciprocal of 2 da, exact
// for every numerator an on-page line can have (checked here): each step
// adds one constant, and a minor step needs no compare and no branch.
// The largest numerator of a line of major length da is 2 da da + da.
static_assert(exact_up_to(kWidth - 1, [](std::uint64_t da) { return 2 * da * da + da; }));

// The line from `from` by (dx, dy). Out of line, like the clipped lines, so
// that the short lines in draw_line need no saved registers.
[[gnu::noinline]] void on_page(std::uint32_t* from, int dx, int dy, std::uint32_t rgb) {
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool steep = ady > adx;
    const int major = steep ? dy : dx;  // signed: start from the smaller end
    const bool reversed = major < 0;
    const int da = steep ? ady : adx;
    const int minor = (steep ? dx : dy) * (reversed ? -1 : 1);
    std::uint32_t* const start = reversed ? from + dy * kWidth + dx : from;
    const std::ptrdiff_t along = steep ? kWidth : 1;
    const std::ptrdiff_t across = (steep ? 1 : kWidth) * (minor < 0 ? -1 : 1);
    const std::uint64_t m = kHalfReciprocal.of[da];
    std::uint64_t acc = std::uint64_t(minor < 0 ? da - 1 : da) * m;
    const std::uint64_t inc = std::uint64_t(2 * (minor < 0 ? -minor : minor)) * m;
    std::uint32_t* q = start;
    // Two pixels a round, then the last one (drawn twice when da is odd).
    const std::uint64_t last = acc + std::uint64_t(da) * inc;
    for (int left = da; left > 0; left -= 2) {
        q[static_cast<std::ptrdiff_t>(acc >> 32) * across] = rgb;
        q[along + static_cast<std::ptrdiff_t>((acc + inc) >> 32) * across] = rgb;
        q += 2 * along;
        acc += 2 * inc;
    }
    start[da * along + static_cast<std::ptrdiff_t>(last >> 32) * across] = rgb;
}

// The pixels of every line whose ends lie at most kShort apart on both
// axes (nearly every line of a curve or a mesh), worked out at compile time
// by the rule of raster.h: for each dx >= 0 and each dy, the page offsets
// of its pixels from its first end, the last one repeated into the slots
// beyond its length. Such a line is a fixed run of stores: no loop, and no
// branch on its direction or exact length, which follow no pattern from
// one line to the next. Lines within kShortFew pixels a side (the pieces
// of a curve) stop after the first kShortFew + 1 slots, and lines within
// kShortMid (most edges of a mesh) after kShortMid + 1.
constexpr int kShort = 15;
constexpr int kShortFew = 4;
constexpr int kShortMid = 13;

static_assert(kShort * (kWidth + 1) <= INT16_MAX);

struct ShortLines {
    std::int16_t offset[kShort + 1][2 * kShort + 1][kShort + 1];  // [dx][dy + kShort][pixel]
};

constexpr ShortLines make_short_lines() {
    ShortLines t{};
    for (int dx = 0; dx <= kShort; ++dx)
        for (int dy = -kShort; dy <= kShort; ++dy) {
            std::int16_t* const out = t.offset[dx][dy + kShort];
            const bool steep = (dy < 0 ? -dy : dy) > dx;
            // The major axis from its smaller end; a steep line going up
            // starts at the far end.
            const int a0 = steep && dy < 0 ? dy : 0, b0 = steep && dy < 0 ? dx : 0;
            const int da = steep ? (dy < 0 ? -dy : dy) : dx, db = steep ? (dy < 0 ? -dx : dx) : dy;
            int n = 0;
            for (int i = 0; i <= da; ++i) {
                const int b = da == 0 ? 0 : b0 + static_cast<int>(floor_div64(2 * i * db + da, 2 * da));
                const int a = a0 + i;
                out[n++] = static_cast<std::int16_t>(steep ? a * kWidth + b : b * kWidth + a);
            }
            for (; n <= kShort; ++n) out[n] = out[n - 1];
        }
    return t;
}

constexpr ShortLines kShortLines = make_short_lines();

// Where the run of the line from `from` by (dx, dy), both within kShort,
// starts, and its slots. A line and its reverse cover the same pixels:
// dx < 0 is the line back from the other end.
struct Run {
    std::uint32_t* base;
    const std::int16_t* slot;
};

inline Run short_run(std::uint32_t* from, int dx, int dy) {
    const bool back = dx < 0;
    return {back ? from + dy * kWidth + dx : from, kShortLines.offset[back ? -dx : dx][(back ? -dy : dy) + kShort]};
}

// The line from `from` by (dx, dy), both within kShort.
inline void short_line(std::uint32_t* from, int dx, int dy, std::uint32_t rgb) {
    const Run r = short_run(from, dx, dy);
#pragma GCC unroll 16
    for (int k = 0; k <= kShortFew; ++k) r.base[r.slot[k]] = rgb;
    constexpr unsigned kFew = 2u * kShortFew;
    if (static_cast<unsigned>(dx + kShortFew) <= kFew && static_cast<unsigned>(dy + kShortFew) <= kFew) return;
#pragma GCC unroll 16
    for (int k = kShortFew + 1; k <= kShortMid; ++k) r.base[r.slot[k]] = rgb;
    constexpr unsigned kMid = 2u * kShortMid;
    if (static_cast<unsigned>(dx + kShortMid) <= kMid && static_cast<unsigned>(dy + kShortMid) <= kMid) return;
#pragma GCC unroll 16
    for (int k = kShortMid + 1; k <= kShort; ++k) r.base[r.slot[k]] = rgb;
}

// A line with an end off the page.
[[gnu::noinline]] void clipped(Page& p, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    // Both ends beyond one edge of the page: nothing of it shows (most of a
    // magnified mesh lies there).
    if ((x0 < 0 && x1 < 0) || (x0 >= kWidth && x1 >= kWidth) || (y0 < 0 && y1 < 0) ||
        (y0 >= kHeight && y1 >= kHeight))
        return;
    i64 dx = i64(x1) - x0, dy = i64(y1) - y0;
    if (std::llabs(dx) >= std::llabs(dy)) {
        if (x0 <= x1) walk<false>(p, x0, y0, x1, y1, rgb);
        else walk<false>(p, x1, y1, x0, y0, rgb);
    } else {
        if (y0 <= y1) walk<true>(p, y0, x0, y1, x1, rgb);
        else walk<true>(p, y1, x1, y0, x0, rgb);
    }
}

// The pieces of a strip on the page, each at most kReach pixels a side:
// the first kReach + 1 slots of each one's run hold all its pixels.
template <int kReach>
void short_pieces(std::uint32_t* page, const int* xs, const int* ys, int n, std::uint32_t rgb) {
    for (int k = 0; k < n; ++k) {
        const Run r = short_run(page + ys[k] * kWidth + xs[k], xs[k + 1] - xs[k], ys[k + 1] - ys[k]);
#pragma GCC unroll 16
        for (int j = 0; j <= kReach; ++j) r.base[r.slot[j]] = rgb;
    }
}

// A strip's longest step along either axis when all its points lie on the
// page, else -1.
int strip_reach(const int* xs, const int* ys, int n) {
    int k = 0, reach = 0;
#if defined(__SSE2__)
    // Eight pieces at a time, in 16 bits. Packing saturates, and a value
    // that saturates lies off the page, so it fails the box test whatever
    // its steps.
    const __m128i zero = _mm_setzero_si128();
    __m128i low = zero, x_high = zero, y_high = zero, step = zero;
    auto eight = [](const int* v) {
        return _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4)));
    };
    for (; k + 8 <= n; k += 8) {
        const __m128i x0 = eight(xs + k), x1 = eight(xs + k + 1), y0 = eight(ys + k), y1 = eight(ys + k + 1);
        low = _mm_min_epi16(low, _mm_min_epi16(_mm_min_epi16(x0, x1), _mm_min_epi16(y0, y1)));
        x_high = _mm_max_epi16(x_high, _mm_max_epi16(x0, x1));
        y_high = _mm_max_epi16(y_high, _mm_max_epi16(y0, y1));
        const __m128i dx = _mm_subs_epi16(x1, x0), dy = _mm_subs_epi16(y1, y0);
        step = _mm_max_epi16(step, _mm_max_epi16(_mm_max_epi16(dx, _mm_subs_epi16(zero, dx)),
                                                 _mm_max_epi16(dy, _mm_subs_epi16(zero, dy))));
    }
    if (k > 0) {
        // The lanes' extremes: a box test of them all at once, then the step.
        const __m128i off = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(low, zero),
                                                      _mm_cmpgt_epi16(x_high, _mm_set1_epi16(kWidth - 1))),
                                         _mm_cmpgt_epi16(y_high, _mm_set1_epi16(kHeight - 1)));
        if (_mm_movemask_epi8(off)) return -1;
        alignas(16) std::int16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), step);
        for (const std::int16_t v : lanes) reach = std::max<int>(reach, v);
    }
#endif
    auto on_page = [](i64 x, i64 y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; };
    if (!on_page(xs[k], ys[k])) return -1;
    for (; k < n; ++k) {
        const i64 x = xs[k + 1], y = ys[k + 1];
        if (!on_page(x, y)) return -1;
        reach = std::max({reach, static_cast<int>(std::llabs(x - xs[k])), static_cast<int>(std::llabs(y - ys[k]))});
    }
    return reach;
}

}  // namespace

void draw_line(Page& p, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    if (!(static_cast<unsigned>(x0) < unsigned(kWidth) && static_cast<unsigned>(x1) < unsigned(kWidth) &&
          static_cast<unsigned>(y0) < unsigned(kHeight) && static_cast<unsigned>(y1) < unsigned(kHeight)))
        return clipped(p, x0, y0, x1, y1, rgb);
    const int dx = x1 - x0, dy = y1 - y0;
    std::uint32_t* const from = &p.px[y0][x0];
    // Ends at most a pixel apart (most pieces of a curve): the line is its
    // two ends.
    if (static_cast<unsigned>(dx + 1) <= 2u && static_cast<unsigned>(dy + 1) <= 2u) {
        from[0] = rgb;
        from[dy * kWidth + dx] = rgb;
        return;
    }
    if (static_cast<unsigned>(dx + kShort) <= 2u * kShort && static_cast<unsigned>(dy + kShort) <= 2u * kShort)
        return short_line(from, dx, dy, rgb);
    on_page(from, dx, dy, rgb);
}

void draw_strip(Page& p, const int* xs, const int* ys, int n, std::uint32_t rgb) {
    if (n <= 0) return;
    // One colour throughout: the pieces may be drawn in any order, and only
    // what they cover together counts.
    const int reach = strip_reach(xs, ys, n);
    if (reach < 0 || reach > kShortFew) {
        for (int k = 0; k < n; ++k) draw_line(p, xs[k], ys[k], xs[k + 1], ys[k + 1], rgb);
        return;
    }
    std::uint32_t* const page = &p.px[0][0];
    // Pieces of a pixel or less cover just their ends: the strip's points.
    if (reach <= 1) {
        for (int k = 0; k <= n; ++k) page[ys[k] * kWidth + xs[k]] = rgb;
        return;
    }
    // Otherwise as few slots as the longest piece needs.
    if (reach == 2) return short_pieces<2>(page, xs, ys, n, rgb);
    if (reach == 3) return short_pieces<3>(page, xs, ys, n, rgb);
    short_pieces<kShortFew>(page, xs, ys, n, rgb);
}

void draw_rectangle(Page& p, int left, int top, int right, int bottom, std::uint32_t rgb) {
    draw_line(p, left, top, right, top, rgb);
    draw_line(p, right, top, right, bottom, rgb);
    draw_line(p, right, bottom, left, bottom, rgb);
    draw_line(p, left, bottom, left, top, rgb);
}

void draw_polygon(Page& p, const int* pts, int n, std::uint32_t rgb, unsigned skip) {
    if (n < 1) return;
    auto drawn = [skip](int side) { return side >= 32 || !(skip >> side & 1); };
    for (int i = 0; i + 1 < n; ++i)
        if (drawn(i)) draw_line(p, pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3], rgb);
    if (drawn(n - 1)) draw_line(p, pts[2 * n - 2], pts[2 * n - 1], pts[0], pts[1], rgb);
}

}  // namespace bgi
