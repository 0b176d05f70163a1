#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

#include "bgi/raster.h"

namespace bgi {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// One non-horizontal edge, stepped row by row. Its crossing with the centre
// line of row y is X = xa + (y + 1/2 - ya) (xb - xa) / (yb - ya); the first
// pixel whose centre lies at or right of X is xa + ceil(num / den) with
// num = (2 (y - ya) + 1) (xb - xa) - (yb - ya) and den = 2 (yb - ya),
// kept exactly as a quotient q and a remainder 0 <= rem < den.
struct Edge {
    i64 y_first, y_last;  // rows it crosses, already clipped to the page
    i64 q, rem, den;      // floor(num / den) + xa, and the remainder
    i64 step_q, step_rem; // num grows by 2 (xb - xa) per row
};

i64 floor_div(i128 n, i64 d) {  // d > 0
    i128 q = n / d;
    if (n % d != 0 && n < 0) --q;
    return static_cast<i64>(q);
}

[[gnu::always_inline]] inline i64 floor_div64(i64 n, i64 d) {  // d > 0
    // Most quotients of a small polygon are 0 or -1: no division for them.
    if (n >= 0 && n < d) return 0;
    if (n < 0 && n >= -d) return -1;
    i64 q;
    // 32-bit division is the quicker one where both fit.
    if (n > INT32_MIN && n < INT32_MAX && d < INT32_MAX)
        q = static_cast<std::int32_t>(n) / static_cast<std::int32_t>(d);
    else
        q = n / d;
    if (q * d != n && n < 0) --q;
    return q;
}

// Corners within this bound keep num and its steps inside 64 bits, so the
// common case divides in hardware; anything larger goes through 128 bits.
constexpr i64 kNarrow = i64(1) << 28;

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
    if (n < 4) {
        if (n > 0) d[0] = d[n / 2] = d[n - 1] = rgb;
        return;
    }
    const Four four = {rgb, rgb, rgb, rgb};
    if (n <= 8) {
        store4(d, four);
        store4(d + n - 4, four);
        return;
    }
    if (n <= 16) {
        store4(d, four);
        store4(d + 4, four);
        store4(d + n - 8, four);
        store4(d + n - 4, four);
        return;
    }
    if (n >= kLongSpan) {
        static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(rgb), static_cast<size_t>(n));
        return;
    }
    for (i64 i = 0; i + 4 <= n; i += 4) store4(d + i, four);
    store4(d + n - 4, four);
}

// Polygons of at most this many corners (the shaded quads of the surface
// viewers, the program's rectangles) skip the buckets.
constexpr int kSmall = 8;

// The crossing of edge e with the current row, then e stepped to the next.
// Branch-free: whether the remainder carries follows no pattern.
[[gnu::always_inline]] inline i64 cross_and_step(Edge& e) {
    const i64 c = std::clamp<i64>(e.q + (e.rem > 0), 0, kWidth);
    const i64 rem = e.rem + e.step_rem;
    const bool carry = rem >= e.den;
    e.rem = carry ? rem - e.den : rem;
    e.q += e.step_q + carry;
    return c;
}

// Sets up e for the edge from corner a to corner b (x, y pairs); false when
// it crosses no row of the page. Narrow corners (within kNarrow) keep every
// product inside 64 bits.
[[gnu::always_inline]] inline bool make_edge(const int* a, const int* b, bool narrow, Edge& e) {
    i64 xa = a[0], ya = a[1], xb = b[0], yb = b[1];
    if (ya == yb) return false;
    if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
    e.y_first = std::max<i64>(ya, 0);
    e.y_last = std::min<i64>(yb - 1, kHeight - 1);
    if (e.y_first > e.y_last) return false;
    e.den = 2 * (yb - ya);
    if (narrow) {
        const i64 num = (2 * (e.y_first - ya) + 1) * (xb - xa) - (yb - ya);
        e.q = floor_div64(num, e.den);
        e.rem = num - e.q * e.den;
        e.step_q = floor_div64(2 * (xb - xa), e.den);
    } else {
        const i128 num = i128(2 * (e.y_first - ya) + 1) * (xb - xa) - (yb - ya);
        e.q = floor_div(num, e.den);
        e.rem = static_cast<i64>(num - i128(e.q) * e.den);
        e.step_q = floor_div(i128(2) * (xb - xa), e.den);
    }
    e.q += xa;
    e.step_rem = 2 * (xb - xa) - e.step_q * e.den;
    return true;
}

// A small polygon with narrow corners. The rows split into bands at every
// row where an edge starts or ends; within a band the same edges cross every
// row, and a band of two edges (every band of a convex polygon) needs no
// sorting: each row fills between the two crossings.
void fill_small(Page& p, const int* pts, int n, std::uint32_t rgb) {
    Edge edges[kSmall];
    int count = 0;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if (make_edge(pts + 2 * j, pts + 2 * i, true, edges[count])) ++count;
    if (count == 0) return;

    // Every edge starts and ends at a corner's row (clipped to the page), so
    // the corners' rows, sorted, are where the bands change; a corner where
    // nothing starts or ends only splits a band in two.
    i64 cuts[kSmall];
    for (int i = 0; i < n; ++i) cuts[i] = std::clamp<i64>(pts[2 * i + 1], 0, kHeight);
    if (n == 4) {
        // A sorting network: compares without branches.
        auto order = [&](int a, int b) {
            const i64 lo = std::min(cuts[a], cuts[b]), hi = std::max(cuts[a], cuts[b]);
            cuts[a] = lo, cuts[b] = hi;
        };
        order(0, 1), order(2, 3), order(0, 2), order(1, 3), order(1, 2);
    } else {
        for (int m = 1; m < n; ++m) {
            const i64 v = cuts[m];
            int at = m;
            while (at > 0 && cuts[at - 1] > v) cuts[at] = cuts[at - 1], --at;
            cuts[at] = v;
        }
    }

    for (int m = 0; m + 1 < n; ++m) {
        const i64 top = cuts[m], bottom = cuts[m + 1];
        if (top == bottom) continue;
        Edge* band[kSmall];
        int k = 0;
        for (int i = 0; i < count; ++i) {
            band[k] = &edges[i];
            k += edges[i].y_first <= top && edges[i].y_last >= top;
        }
        if (k == 2) {
            Edge a = *band[0], b = *band[1];
            for (i64 y = top; y < bottom; ++y) {
                const i64 ca = cross_and_step(a), cb = cross_and_step(b);
                fill_span(p.px[y], std::min(ca, cb), std::max(ca, cb), rgb);
            }
            *band[0] = a, *band[1] = b;
            continue;
        }
        if (k == 0) continue;
        for (i64 y = top; y < bottom; ++y) {
            i64 c[kSmall];
            for (int i = 0; i < k; ++i) {
                const i64 v = cross_and_step(*band[i]);
                int at = i;
                while (at > 0 && c[at - 1] > v) c[at] = c[at - 1], --at;
                c[at] = v;
            }
            for (int i = 0; i + 1 < k; i += 2) fill_span(p.px[y], c[i], c[i + 1], rgb);
        }
    }
}

}  // namespace

void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb) {
    if (n < 3 || !pts) return;
    if (n <= kSmall) {
        // -kNarrow < v < kNarrow as one unsigned compare, no early exit.
        bool narrow = true;
        for (int i = 0; i < 2 * n; ++i)
            narrow &= static_cast<std::uint32_t>(pts[i]) + std::uint32_t(kNarrow - 1) <= std::uint32_t(2 * (kNarrow - 1));
        if (narrow) return fill_small(p, pts, n, rgb);
    }

    // Grown to the largest polygon seen, then never again.
    static thread_local std::vector<Edge> edge_store;
    static thread_local std::vector<i64> cross_store;
    if (edge_store.size() < static_cast<size_t>(n)) edge_store.resize(n);
    Edge* const edges = edge_store.data();

    bool narrow = true;
    for (int i = 0; i < 2 * n; ++i) narrow = narrow && pts[i] > -kNarrow && pts[i] < kNarrow;

    // Row y is sampled at y + 0.5: an edge from ya to yb crosses rows ya .. yb - 1.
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
        // Locals, which the stores into cross cannot alias.
        i64 q = edges[i].q, rem = edges[i].rem;
        const i64 step_q = edges[i].step_q, step_rem = edges[i].step_rem, den = edges[i].den;
        i64* cursor = next + (edges[i].y_first - row0);
        for (i64 left = edges[i].y_last - edges[i].y_first; left >= 0; --left) {
            cross[(*cursor++)++] = std::clamp<i64>(q + (rem > 0), 0, kWidth);
            q += step_q;
            rem += step_rem;
            if (rem >= den) rem -= den, ++q;
        }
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

}  // namespace bgi
