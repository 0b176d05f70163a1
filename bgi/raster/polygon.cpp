// polygon.cpp - polygon outlines as lines, and the even-odd scanline fill.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "bgi/raster/floor_divide.h"
#include "bgi/raster/raster.h"

namespace bgi {

namespace {

using i64 = std::int64_t;

// An edge of the fill, from (xa, ya) down to (xb, yb), crosses the centre
// line y + 1/2 of rows ya .. yb - 1, at X = xa + (y + 1/2 - ya) dx / h. The
// first pixel whose centre lies at or right of X is
//   x = xa + floor(((2 j + 1) dx + h - 1) / 2 h),  j = y - ya,
// and from one row to the next the numerator grows by 2 dx: x and the
// remainder err are stepped row by row, like a line's.
struct Edge {
    i64 top, bottom;     // the rows it crosses on the page: top .. bottom - 1
    i64 x, err;          // its crossing pixel at the current row, and the remainder
    i64 den;             // 2 h: 0 <= err < den
    i64 step, step_err;  // 2 dx = step den + step_err, 0 <= step_err < den
};

// The edge between corners (xa, ya) and (xb, yb); false when it crosses no
// row of the page.
bool make_edge(i64 xa, i64 ya, i64 xb, i64 yb, Edge& e) {
    if (ya == yb) return false;
    if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
    e.top = std::max<i64>(ya, 0);
    e.bottom = std::min<i64>(yb, kHeight);
    if (e.top >= e.bottom) return false;
    const i64 dx = xb - xa, h = yb - ya;
    e.den = 2 * h;
    const Quotient step = floor_divide(2 * dx, e.den);
    e.step = step.quot, e.step_err = step.rem;
    // Start at the first row on the page, j = top - ya, with its exact
    // remainder. The numerator (2 j + 1) dx needs more than 64 bits only for
    // an edge that starts above the page; from its own corner, j = 0.
    const Quotient start = e.top == ya ? floor_divide(dx + h - 1, e.den)
                                       : floor_divide(2 * (e.top - ya) + 1, dx, h - 1, e.den);
    e.x = xa + start.quot, e.err = start.rem;
    return true;
}

void next_row(Edge& e) {
    e.x += e.step;
    e.err += e.step_err;
    if (e.err >= e.den) e.err -= e.den, e.x += 1;
}

// Kept from call to call and grown to the largest polygon, so that drawing
// allocates nothing once the first pass has drawn the largest one.
std::vector<Edge> edges, active;
// The edge table: the edges whose top row is y are first_edge[y], then
// next_edge[] of it, and so on, to -1.
int first_edge[kHeight];
std::vector<int> next_edge;

}  // namespace

template <class Target>
void draw_polygon(Target& t, const int* pts, int n, std::uint32_t rgb) {
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        draw_line(t, pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], rgb);
    }
}

template <class Target>
void fill_polygon(Target& t, const int* pts, int n, std::uint32_t rgb) {
    // Every edge that crosses a row of the page, and the rows they span.
    edges.clear();
    i64 top = kHeight, bottom = 0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        Edge e;
        if (!make_edge(pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], e)) continue;
        edges.push_back(e);
        top = std::min(top, e.top);
        bottom = std::max(bottom, e.bottom);
    }
    if (top >= bottom) return;

    // The edge table over those rows alone (a small polygon spans a few of
    // the 600): each edge listed at its top row.
    std::fill(first_edge + top, first_edge + bottom, -1);
    next_edge.resize(edges.size());
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        next_edge[i] = first_edge[edges[i].top];
        first_edge[edges[i].top] = i;
    }

    // The active edges, in the order of their crossings on the current row.
    active.clear();
    for (i64 y = top; y < bottom; ++y) {
        // Edges past their last row leave; those whose top row this is join.
        std::erase_if(active, [y](const Edge& e) { return e.bottom == y; });
        for (int i = first_edge[y]; i >= 0; i = next_edge[i]) active.push_back(edges[i]);
        // Sorted again only when two edges crossed between the rows, and
        // then by std::sort: shifting each edge into place would cost the
        // square of their number when many cross (many random corners).
        const auto by_x = [](const Edge& a, const Edge& b) { return a.x < b.x; };
        if (!std::is_sorted(active.begin(), active.end(), by_x)) std::sort(active.begin(), active.end(), by_x);
        // Inside lies between the first crossing and the second, the third
        // and the fourth, and so on.
        const i64 row = y * kWidth;
        for (std::size_t k = 0; k + 1 < active.size(); k += 2) {
            const i64 from = std::clamp<i64>(active[k].x, 0, kWidth), to = std::clamp<i64>(active[k + 1].x, 0, kWidth);
            t.span(row + from, to - from, rgb);
        }
        for (Edge& e : active) next_row(e);
    }
}

template void draw_polygon(PageTarget&, const int*, int, std::uint32_t);
template void draw_polygon(CoverTarget&, const int*, int, std::uint32_t);
template void fill_polygon(PageTarget&, const int*, int, std::uint32_t);
template void fill_polygon(CoverTarget&, const int*, int, std::uint32_t);

void draw_polygon(Page& p, const int* pts, int n, std::uint32_t rgb) {
    PageTarget t(p);
    draw_polygon(t, pts, n, rgb);
}

void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb) {
    PageTarget t(p);
    fill_polygon(t, pts, n, rgb);
}

}  // namespace bgi
