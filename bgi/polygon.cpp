#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "bgi/raster.h"
#include "bgi/reciprocal.h"

namespace bgi {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// The crossings of an edge with the centre lines of the rows it spans,
// walked from one corner (xs, ys) over h rows towards the other, which lies
// dx to the side. At the j-th row of the walk, down or up alike, the edge is
// at X = xs + (j + 1/2) dx / h, and the first pixel whose centre lies at or
// right of X is x = xs + ceil(num / den) with num = (2 j + 1) dx - h and
// den = 2 h, kept exactly by the remainder rem = num - (x - xs) den,
// -den < rem <= 0.
struct Crossing {
    i64 x, rem, den;
    i64 step_x, step_rem;  // num grows by 2 dx = step_x den + step_rem per row, 0 <= step_rem < den
};

// The crossing at the current row, then c stepped to the next.
// Branch-free: whether the remainder carries follows no pattern.
[[gnu::always_inline]] inline i64 cross_and_step(Crossing& c) {
    const i64 x = c.x;
    const i64 rem = c.rem + c.step_rem;
    const bool carry = rem > 0;
    c.rem = carry ? rem - c.den : rem;
    c.x += c.step_x + carry;
    return x;
}

// Corners within this bound keep num within 64 bits at any row.
constexpr i64 kNarrow = i64(1) << 28;

// Heights up to this bound divide by a multiply with a reciprocal from a
// table: kRecip[h] = ceil(2^32 / h), and floor(v / h) = (v kRecip[h]) >> 32
// exactly for 0 <= v with v h < 2^32 (the rounding up, below h / 2^32 per
// unit of v, never reaches the next multiple of h).
constexpr i64 kTableHeight = 1024;
constexpr i64 kTableWidth = i64(1) << 20;  // |dx| below this keeps v h < 2^32

struct Reciprocals {
    std::uint32_t r[kTableHeight + 1];
    constexpr Reciprocals() : r() {
        for (i64 h = 2; h <= kTableHeight; ++h) r[h] = static_cast<std::uint32_t>(((i64(1) << 32) + h - 1) / h);
    }
};
constexpr Reciprocals kRecip;

// Sets up c at row k of the walk (k > 0 when the page cuts the edge's start
// off); h >= 1.
[[gnu::always_inline]] inline void start_crossing(Crossing& c, i64 xs, i64 dx, i64 h, i64 k, bool narrow) {
    c.den = 2 * h;
    // The step: dx = sq h + s with 0 <= s < h, so 2 dx = sq den + 2 s.
    i64 sq;
    if (h <= kTableHeight && dx < kTableWidth && dx > -kTableWidth) {
        // floor(dx / h), for dx < 0 as -ceil(-dx / h); h = 1 has no entry
        // that fits 32 bits and needs none.
        const std::uint64_t r = kRecip.r[h], neg = dx < 0;
        const std::uint64_t v = neg ? static_cast<std::uint64_t>(h - 1 - dx) : static_cast<std::uint64_t>(dx);
        const i64 q = static_cast<i64>((v * r) >> 32);
        sq = h == 1 ? dx : neg ? -q : q;
    } else {
        // A division in doubles, quicker than one in integers and exact:
        // dx / h lies at least 1 / h from any integer it is not, far more
        // than the rounding of a quotient of numbers below 2^33.
        sq = static_cast<i64>(static_cast<double>(dx) / static_cast<double>(h));  // truncated
        sq -= dx - sq * h < 0;  // truncation went up: floor is one less
    }
    const i64 s = dx - sq * h;
    c.step_x = sq;
    c.step_rem = 2 * s;

    // The first row. At k = 0, num = dx - h = (sq - 1) h + s: with
    // t = sq - 1, ceil(num / 2 h) is t / 2 (plus one when s > 0) for even t
    // and (t + 1) / 2 for odd t, no second division. An edge the page cuts
    // divides once more, in 128 bits if need be.
    i64 x_rel;
    if (k == 0) {
        const i64 t = sq - 1;
        x_rel = (t >> 1) + ((t & 1) | (s > 0));
        c.rem = dx - h - x_rel * c.den;
    } else if (narrow) {
        const i64 num = (2 * k + 1) * dx - h;
        x_rel = num / c.den + (num % c.den > 0);
        c.rem = num - x_rel * c.den;
    } else {
        const i128 num = i128(2 * k + 1) * dx - h;
        x_rel = static_cast<i64>(num / c.den + (num % c.den > 0));
        c.rem = static_cast<i64>(num - i128(x_rel) * c.den);
    }
    c.x = xs + x_rel;
}

// One edge of the general fill, walked down from its top corner.
struct Edge {
    i64 y_first, y_last;  // rows it crosses, already clipped to the page
    Crossing c;
};

// Sets up e for the edge from corner a to corner b (x, y pairs); false when
// it crosses no row of the page.
inline bool make_edge(const int* a, const int* b, bool narrow, Edge& e) {
    i64 xa = a[0], ya = a[1], xb = b[0], yb = b[1];
    if (ya == yb) return false;
    if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
    e.y_first = std::max<i64>(ya, 0);
    e.y_last = std::min<i64>(yb - 1, kHeight - 1);
    if (e.y_first > e.y_last) return false;
    start_crossing(e.c, xa, xb - xa, yb - ya, e.y_first - ya, narrow);
    return true;
}

// Spans at least this long go through the C library's wide fill, which
// picks the machine's widest stores at run time. Shorter ones take a few
// stores of four pixels that may overlap each other (never the pixels
// beyond the span), so that a quad's rows, whose lengths differ by a pixel
// or two, mostly take the same branches.
constexpr i64 kLongSpan = 64;

using Four = std::uint32_t __attribute__((vector_size(16)));

inline void store4(std::uint32_t* d, Four v) { std::memcpy(d, &v, sizeof v); }

[[gnu::always_inline]] inline void fill_span(std::uint32_t* row, i64 from, i64 to, std::uint32_t rgb) {
    const i64 n = to - from;
    std::uint32_t* const d = row + from;
    if (n <= 16) {
        if (n >= 4) {
            // Four stores, the middle two at a third and two thirds of the
            // way (from a table: computed, they become branches).
            static constexpr std::uint8_t kThird[13] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4};
            static constexpr std::uint8_t kTwoThirds[13] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8};
            const Four four = {rgb, rgb, rgb, rgb};
            store4(d, four);
            store4(d + kThird[n - 4], four);
            store4(d + kTwoThirds[n - 4], four);
            store4(d + n - 4, four);
        } else if (n > 0) {
            d[0] = d[n >> 1] = d[n - 1] = rgb;
        }
        return;
    }
    if (n >= kLongSpan) {
        static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(rgb), static_cast<size_t>(n));
        return;
    }
    const Four four = {rgb, rgb, rgb, rgb};
    for (i64 i = 0; i + 4 <= n; i += 4) store4(d + i, four);
    store4(d + n - 4, four);
}

// Denominators up to this bound have their rows' crossings multiplied out
// rather than stepped: u den (see fill_monotone) stays below 2^32 on any row
// of the page.
constexpr i64 kShortDen = 2048;

static_assert(kShortDen <= 2 * kTableHeight);

// ceil(2^32 / den) for den = 2 h <= kShortDen, as ceil(ceil(2^32 / h) / 2).
constexpr std::uint64_t reciprocal(i64 den) {
    return den == 2 ? std::uint64_t(1) << 31 : (std::uint64_t(kRecip.r[den / 2]) + 1) / 2;
}

// Short edges write whole blocks of this many rows (see fill_monotone).
constexpr i64 kBlock = 4;

// A polygon wholly on the page (corners within 0..800 by 0..600) whose
// outline runs once down and once up: its two chains are walked together
// from a top corner, row by row, and each row fills between their two
// crossings. No clipping, no lists. An edge from (xa, ya) down to (xb, yb)
// crosses row ya + j at xa + ceil(N / 2h), N = (2 j + 1) dx - h, h = yb - ya;
// shifted by K = |dx| + 1 steps of 2h to be positive, the ceiling is a floor
// taken by a multiply with the reciprocal of 2h, and each row adds 2 dx to N.
struct Chain {
    i64 base, acc, inc;  // crossing = base + (acc >> 32); acc grows by inc a row
    i64 end;             // the row where the edge ends
    int corner;          // its lower corner
};

// The largest shifted numerator, 4 h |dx| + 3 h, with |dx| <= kWidth.
static_assert(exact_up_to(
    kHeight, [](std::uint64_t h) { return 4 * h * kWidth + 3 * h; },
    [](std::uint64_t h) { return reciprocal(2 * static_cast<i64>(h)); }));

// Moves c onto the next edge of its chain (forward or back round the
// corners) that reaches below row y, skipping flat ones.
[[gnu::always_inline]] inline void next_edge(Chain& c, const int* pts, int n, int step, i64 y) {
    int from = c.corner, to;
    for (;;) {
        to = from + step;
        to = to == n ? 0 : to < 0 ? n - 1 : to;
        if (pts[2 * to + 1] > y) break;
        from = to;
    }
    const i64 xa = pts[2 * from], ya = pts[2 * from + 1], dx = pts[2 * to] - xa, h = pts[2 * to + 1] - ya;
    const i64 k = (dx < 0 ? -dx : dx) + 1;
    const i64 r = static_cast<i64>(reciprocal(2 * h));
    c.base = xa - k;
    c.acc = ((dx - h) + (k + 1) * 2 * h - 1) * r;
    c.inc = 2 * dx * r;
    c.end = ya + h;
    c.corner = to;
}

// The span of row y, and with kDeferred the black of the rest of the row
// when its clearing was put off.
template <bool kDeferred>
[[gnu::always_inline]] inline void fill_row(Page& p, DeferredClear* d, i64 y, i64 from, i64 to, std::uint32_t rgb) {
    std::uint32_t* const row = p.px[y];
    if constexpr (kDeferred) {
        if (d->row[y]) {
            d->row[y] = false;
            --d->count;
            // The wide fill of a pixel pattern, like the span's: the byte
            // fill is slower on pieces of a row.
            std::wmemset(reinterpret_cast<wchar_t*>(row), 0, static_cast<size_t>(from));
            std::wmemset(reinterpret_cast<wchar_t*>(row + to), 0, static_cast<size_t>(kWidth - to));
        }
    }
    fill_span(row, from, to, rgb);
}

template <bool kDeferred>
void fill_on_page(Page& p, DeferredClear* d, const int* pts, int n, int first, i64 y_min, i64 y_max,
                  std::uint32_t rgb) {
    Chain a{0, 0, 0, 0, first}, b{0, 0, 0, 0, first};
    next_edge(a, pts, n, 1, y_min);
    next_edge(b, pts, n, -1, y_min);
    for (i64 y = y_min;;) {
        for (const i64 stop = std::min(a.end, b.end); y < stop; ++y) {
            const i64 ca = a.base + (a.acc >> 32), cb = b.base + (b.acc >> 32);
            a.acc += a.inc;
            b.acc += b.inc;
            fill_row<kDeferred>(p, d, y, std::min(ca, cb), std::max(ca, cb), rgb);
        }
        if (y >= y_max) return;
        if (a.end == y) next_edge(a, pts, n, 1, y);
        if (b.end == y) next_edge(b, pts, n, -1, y);
    }
}

// A polygon whose corners run once down and once up (every convex polygon,
// the quads of the surface viewers): each of its rows is crossed by exactly
// one edge of the way down and one of the way up, and fills between the two.
// The walk round the corners starts at a top corner, first; each edge is
// walked from the corner it meets first and writes its crossings into the
// list of its half: down from its top row on the way down, up from its
// bottom row on the way up. Rows top .. bottom - 1 are on the page and y_max
// is the bottom corners' row; kClamp when corners lie left or right of the
// page (crossings within it need no clamp).
//
// A short edge writes whole blocks of kBlock rows, past its end into rows
// that edges later in the walk write again (or into the lists' margins), so
// that its cost takes the same branches whatever its length; even a flat
// edge writes one such block.
template <bool kClamp>
void fill_monotone(Page& p, const int* pts, int n, int first, bool narrow, i64 y_max, i64 top, i64 bottom,
                   std::uint32_t rgb) {
    std::int32_t lists[2][kBlock + kHeight + kBlock];  // [on the way down][kBlock + row - top]
    bool down = true;
    // Arithmetic rather than branches where the walk goes next: the shapes
    // of successive polygons follow no pattern.
    for (int m = 0; m < n; ++m) {
        int i = first + m, j = i + 1;
        i -= n & -(i >= n), j -= n & -(j >= n);
        const i64 xs = pts[2 * i], ys = pts[2 * i + 1], xe = pts[2 * j], ye = pts[2 * j + 1];
        down &= ys != y_max;
        const i64 stride = 2 * down - 1;
        // The first row of the walk on the page is lo (down) or lo - 1 (up).
        const i64 lo = std::clamp<i64>(ys, 0, kHeight);
        const i64 rows = (std::clamp<i64>(ye, 0, kHeight) - lo) * stride;
        std::int32_t* c = lists[down] + kBlock + lo - top - !down;
        auto put = [&c, stride](i64 x) {
            *c = static_cast<std::int32_t>(kClamp ? std::clamp<i64>(x, 0, kWidth) : x);
            c += stride;
        };

        Crossing cr;
        const i64 h = std::abs(ye - ys);
        start_crossing(cr, xs, xe - xs, h + (h == 0), std::abs(lo - ys) & -i64(rows > 0), narrow);
        if (cr.den <= kShortDen) {
            // Row j of the walk crosses at x + j step_x + ceil((rem + j step_rem) / den),
            // and u = rem + den - 1 + j step_rem >= 0 turns the ceiling into a
            // floor. Each row on its own (no chain of carries from row to row),
            // with a multiply by ceil(2^32 / den) for the division: exact while
            // u den < 2^32. Rows past the edge's end wrap harmlessly.
            const std::uint64_t mul = reciprocal(cr.den);
            std::uint64_t u = static_cast<std::uint64_t>(cr.rem + cr.den - 1);
            i64 x = cr.x;
            i64 done = 0;
            do {
#pragma GCC unroll 4
                for (int b = 0; b < kBlock; ++b) {
                    put(x + static_cast<i64>((u * mul) >> 32));
                    x += cr.step_x, u += static_cast<std::uint64_t>(cr.step_rem);
                }
                done += kBlock;
            } while (done < rows);
        } else {
            for (i64 left = rows; left > 0; --left) put(cross_and_step(cr));
        }
    }
    std::uint32_t* row = p.px[top];
    for (i64 r = kBlock; r < kBlock + bottom - top; ++r, row += kWidth) {
        const i64 a = lists[0][r], b = lists[1][r], from = std::min(a, b);
        fill_span(row, from, a + b - from, rgb);
    }
}

template <bool kDeferred>
void fill(Page& p, DeferredClear* d, const int* pts, int n, std::uint32_t rgb) {
    if (n < 3 || !pts) return;

    // One look at the corners: their box, and the vertical distance the
    // outline travels, which is twice the height exactly when it runs down
    // once and up once.
    i64 x_min = pts[0], x_max = pts[0], y_min = pts[1], y_max = pts[1], travel = 0;
    int first = 0;  // a top corner
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const i64 x = pts[2 * i], y = pts[2 * i + 1];
        x_min = std::min(x_min, x), x_max = std::max(x_max, x);
        first = y < y_min ? i : first;
        y_min = std::min(y_min, y), y_max = std::max(y_max, y);
        travel += std::abs(y - pts[2 * j + 1]);
    }
    const bool narrow = std::min(x_min, y_min) > -kNarrow && std::max(x_max, y_max) < kNarrow;
    // Row y is sampled at y + 0.5: the polygon crosses rows y_min .. y_max - 1.
    const i64 top = std::max<i64>(y_min, 0), bottom = std::min<i64>(y_max, kHeight);
    if (top >= bottom) return;
    const bool monotone = travel == 2 * (y_max - y_min);
    if (monotone && x_min >= 0 && x_max <= kWidth && y_min >= 0 && y_max <= kHeight)
        return fill_on_page<kDeferred>(p, d, pts, n, first, y_min, y_max, rgb);
    // The other fills clear their rows first.
    if constexpr (kDeferred) clear_deferred(p, *d, static_cast<int>(top), static_cast<int>(bottom));
    if (monotone) {
        if (x_min >= 0 && x_max <= kWidth) return fill_monotone<false>(p, pts, n, first, narrow, y_max, top, bottom, rgb);
        return fill_monotone<true>(p, pts, n, first, narrow, y_max, top, bottom, rgb);
    }

    // Grown to the largest polygon seen, then never again.
    static thread_local std::vector<Edge> edge_store;
    static thread_local std::vector<i64> cross_store;
    if (edge_store.size() < static_cast<size_t>(n)) edge_store.resize(n);
    Edge* const edges = edge_store.data();

    int count = 0;
    i64 row0 = kHeight, row1 = -1, crossings = 0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        if (!make_edge(pts + 2 * i, pts + 2 * j, narrow, edges[count])) continue;
        const Edge& e = edges[count++];
        row0 = std::min(row0, e.y_first);
        row1 = std::max(row1, e.y_last);
        crossings += e.y_last - e.y_first + 1;
    }
    if (count == 0) return;

    // Every edge drops its crossing of each of its rows into that row's
    // bucket (buckets laid out one after another, sized by how many edges
    // cross the row); then each row sorts its few crossings and fills
    // between the pairs. The work follows the rows the edges really cross.
    static thread_local i64 start[kHeight + 1];
    const i64 rows = row1 - row0 + 1;
    // First the change in the number of crossing edges from row to row ...
    std::fill(start, start + rows + 1, 0);
    for (int i = 0; i < count; ++i) {
        ++start[edges[i].y_first - row0];
        --start[edges[i].y_last - row0 + 1];
    }
    // ... then, running through it, where each row's bucket begins.
    i64 edges_here = 0, offset = 0;
    for (i64 r = 0; r < rows; ++r) {
        edges_here += start[r];
        start[r] = offset;
        offset += edges_here;
    }
    start[rows] = offset;
    if (cross_store.size() < static_cast<size_t>(crossings + rows)) cross_store.resize(crossings + rows);
    i64* const cross = cross_store.data();
    i64* const next = cross + crossings;  // the fill cursor of each bucket
    for (i64 r = 0; r < rows; ++r) next[r] = start[r];
    for (int i = 0; i < count; ++i) {
        Crossing c = edges[i].c;  // a local, which the stores into cross cannot alias
        i64* cursor = next + (edges[i].y_first - row0);
        for (i64 left = edges[i].y_last - edges[i].y_first; left >= 0; --left)
            cross[(*cursor++)++] = std::clamp<i64>(cross_and_step(c), 0, kWidth);
    }

    for (i64 r = 0; r < rows; ++r) {
        i64* const c = cross + start[r];
        const i64 k = start[r + 1] - start[r];
        std::uint32_t* const row = p.px[row0 + r];
        if (k == 2) {
            fill_span(row, std::min(c[0], c[1]), std::max(c[0], c[1]), rgb);
            continue;
        }
        for (i64 m = 1; m < k; ++m) {
            const i64 v = c[m];
            i64 at = m;
            while (at > 0 && c[at - 1] > v) c[at] = c[at - 1], --at;
            c[at] = v;
        }
        for (i64 m = 0; m + 1 < k; m += 2) fill_span(row, c[m], c[m + 1], rgb);
    }
}

}  // namespace

void defer_clear(DeferredClear& d) {
    d.count = kHeight;
    std::fill(d.row, d.row + kHeight, true);
}

void clear_deferred(Page& p, DeferredClear& d, int from, int to) {
    from = std::max(from, 0), to = std::min(to, kHeight);
    if (d.count == kHeight && from == 0 && to == kHeight) {  // nothing drawn since the clear
        clear_page(p);
        d.count = 0;
        std::fill(d.row, d.row + kHeight, false);
        return;
    }
    // Runs of rows still to clear, each one fill.
    for (int y = from; y < to && d.count > 0;) {
        if (!d.row[y]) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < to && d.row[y]) d.row[y++] = false;
        d.count -= y - start;
        std::memset(p.px[start], 0, sizeof p.px[0] * (y - start));
    }
}

void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb) { fill<false>(p, nullptr, pts, n, rgb); }

void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb, DeferredClear& d) {
    fill<true>(p, &d, pts, n, rgb);
}

}  // namespace bgi
