// line.cpp - lines by Bresenham's algorithm, clipped to the page, and
// rectangles as their four lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "bgi/raster/floor_divide.h"
#include "bgi/raster/raster.h"

namespace bgi {

namespace {

using i64 = std::int64_t;

bool on_page(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

}  // namespace

template <class Target>
void draw_line(Target& target, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    // Cull out a line wholly beyond one side of the page.
    if ((x0 < 0 && x1 < 0) || (x0 >= kWidth && x1 >= kWidth) || (y0 < 0 && y1 < 0) ||
        (y0 >= kHeight && y1 >= kHeight))
        return;

    // Walk the major axis a, one pixel a step, from the end with the smaller
    // a; b is the minor axis.
    const bool steep = std::llabs(i64(y1) - y0) > std::llabs(i64(x1) - x0);
    i64 a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    if (a0 > a1) std::swap(a0, a1), std::swap(b0, b1);
    const i64 da = a1 - a0;
    // A line going down the minor axis is walked mirrored, so that its minor
    // steps count up; rounding half up then rounds half down.
    const i64 sign = b1 < b0 ? -1 : 1;
    const i64 db = sign * (b1 - b0);
    const i64 half = sign > 0 ? da : da - 1;
    // Pixel t = 0 .. da of the walk lies floor((2 t db + half) / 2 da) minor
    // steps from (a0, b0).
    i64 first = 0, last = da;   // the visible pixels
    i64 steps = 0, err = half;  // minor steps and error term at pixel `first`

    if (!on_page(x0, y0) || !on_page(x1, y1)) {
        const i64 major_size = steep ? kHeight : kWidth, minor_size = steep ? kWidth : kHeight;
        first = std::max<i64>(first, -a0);
        last = std::min<i64>(last, major_size - 1 - a0);
        // The numbers of minor steps that stay on the page, low .. high.
        const i64 low = (sign > 0 ? 0 : 1 - minor_size) - sign * b0;
        const i64 high = (sign > 0 ? minor_size - 1 : 0) - sign * b0;
        if (low > db || high < 0) return;
        // Pixel t has taken at least m steps when 2 t db + half >= 2 da m.
        if (low > 0) first = std::max(first, floor_divide(2 * da, low, 2 * db - 1 - half, 2 * db).quot);
        if (high < db) last = std::min(last, floor_divide(2 * da, high + 1, 2 * db - 1 - half, 2 * db).quot - 1);
        if (first > last) return;
        const Quotient start = floor_divide(2 * first, db, half, 2 * da);
        steps = start.quot, err = start.rem;
    }

    // Bresenham from the first visible pixel: err is 2 da times the part of
    // a minor step taken so far.
    const i64 a = a0 + first, b = b0 + sign * steps;
    const i64 along = steep ? kWidth : 1, across = sign * (steep ? 1 : kWidth);
    i64 at = steep ? a * kWidth + b : b * kWidth + a;
    for (i64 t = first; t <= last; ++t) {
        target.put(at, rgb);
        at += along;
        err += 2 * db;
        if (err >= 2 * da) err -= 2 * da, at += across;
    }
}

template <class Target>
void draw_rectangle(Target& t, int left, int top, int right, int bottom, std::uint32_t rgb) {
    draw_line(t, left, top, right, top, rgb);
    draw_line(t, right, top, right, bottom, rgb);
    draw_line(t, right, bottom, left, bottom, rgb);
    draw_line(t, left, bottom, left, top, rgb);
}

template void draw_line(PageTarget&, int, int, int, int, std::uint32_t);
template void draw_line(CoverTarget&, int, int, int, int, std::uint32_t);
template void draw_rectangle(PageTarget&, int, int, int, int, std::uint32_t);
template void draw_rectangle(CoverTarget&, int, int, int, int, std::uint32_t);

void draw_line(Page& p, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    PageTarget t(p);
    draw_line(t, x0, y0, x1, y1, rgb);
}

void draw_rectangle(Page& p, int left, int top, int right, int bottom, std::uint32_t rgb) {
    PageTarget t(p);
    draw_rectangle(t, left, top, right, bottom, rgb);
}

}  // namespace bgi
