#include <algorithm>
#include <cstdint>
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

    i64 crossing() const { return q + (rem > 0); }
    void next_row() {
        q += step_q;
        rem += step_rem;
        if (rem >= den) rem -= den, ++q;
    }
};

i64 floor_div(i128 n, i64 d) {  // d > 0
    i128 q = n / d;
    if (n % d != 0 && n < 0) --q;
    return static_cast<i64>(q);
}

}  // namespace

void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb) {
    if (n < 3 || !pts) return;

    // Grow to the largest polygon seen, then never again.
    static thread_local std::vector<Edge> edges;
    static thread_local std::vector<i64> cross;
    if (edges.size() < static_cast<size_t>(n)) edges.resize(n), cross.resize(n);

    // Row y is sampled at y + 0.5: an edge from ya to yb crosses rows ya .. yb - 1.
    int count = 0;
    i64 row0 = kHeight, row1 = -1;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        i64 xa = pts[2 * i], ya = pts[2 * i + 1], xb = pts[2 * j], yb = pts[2 * j + 1];
        if (ya == yb) continue;
        if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
        Edge e;
        e.y_first = std::max<i64>(ya, 0);
        e.y_last = std::min<i64>(yb - 1, kHeight - 1);
        if (e.y_first > e.y_last) continue;
        e.den = 2 * (yb - ya);
        i128 num = i128(2 * (e.y_first - ya) + 1) * (xb - xa) - (yb - ya);
        e.q = floor_div(num, e.den);
        e.rem = static_cast<i64>(num - i128(e.q) * e.den);
        e.q += xa;
        e.step_q = floor_div(i128(2) * (xb - xa), e.den);
        e.step_rem = 2 * (xb - xa) - e.step_q * e.den;
        edges[count++] = e;
        row0 = std::min(row0, e.y_first);
        row1 = std::max(row1, e.y_last);
    }

    for (i64 y = row0; y <= row1; ++y) {
        int k = 0;
        for (int i = 0; i < count; ++i) {
            Edge& e = edges[i];
            if (y < e.y_first || y > e.y_last) continue;
            i64 c = std::clamp<i64>(e.crossing(), 0, kWidth);
            // Insertion into the sorted crossings of this row.
            int at = k++;
            while (at > 0 && cross[at - 1] > c) cross[at] = cross[at - 1], --at;
            cross[at] = c;
            e.next_row();
        }
        std::uint32_t* row = p.px[y];
        for (int m = 0; m + 1 < k; m += 2) std::fill(row + cross[m], row + cross[m + 1], rgb);
    }
}

}  // namespace bgi
