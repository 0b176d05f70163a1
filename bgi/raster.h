// raster.h - the software rasterizer: lines, rectangle outlines, polygon fills.
//
// Pixel centres sit at integer coordinates; (0, 0) is the top-left pixel.
// - draw_line: one pixel wide, 8-connected, both ends drawn. Along the major
//   axis every step advances one pixel; the minor coordinate is the exact
//   line value rounded half up. Ends are ordered first, so a line and its
//   reverse cover the same pixels.
// - draw_rectangle: the four edges of the axis-parallel rectangle, as lines.
// - draw_polygon: the closed outline of n points, each edge a line, the last
//   running back to the first.
// - fill_polygon: the even-odd interior, sampled at pixel centres offset by
//   half a pixel (a pixel (x, y) is inside when (x + 0.5, y + 0.5) is); a
//   polygon of zero area fills nothing. The outline is not part of it.
// All of them accept any int coordinates: they are clipped to the page, touch
// only visible pixels, take time proportional to what is visible, and do all
// intermediate arithmetic in wide integers, so nothing overflows.
#pragma once

#include <cstdint>

#include "bgi/page.h"

namespace bgi {

// The rows of a page whose clearing to black is put off: each still reads
// as black, whatever its memory holds, until it is cleared for real. A fill
// that writes one of them writes the black around its span in the same pass,
// so its pixels are written once instead of twice.
struct DeferredClear {
    int count;            // rows still to clear
    bool row[kHeight];    // row y still to clear
};

// Puts off the clearing of every row of the page d belongs to.
void defer_clear(DeferredClear& d);
// Clears for real the rows from .. to - 1 of p still in d.
void clear_deferred(Page& p, DeferredClear& d, int from, int to);

void draw_line(Page& p, int x0, int y0, int x1, int y1, std::uint32_t rgb);
// The lines from point k to point k + 1 of xs, ys for 0 <= k < n, all in
// one colour: the same pixels as n draw_line calls.
void draw_strip(Page& p, const int* xs, const int* ys, int n, std::uint32_t rgb);
void draw_rectangle(Page& p, int left, int top, int right, int bottom, std::uint32_t rgb);
// pts holds n (x, y) pairs; the polygon closes from the last back to the first.
// The sides flagged in skip are left out (bit k: the side from point k to
// point k + 1; the 33rd side and those after it are always drawn).
void draw_polygon(Page& p, const int* pts, int n, std::uint32_t rgb, unsigned skip = 0);
void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb);
// The same on a page with rows in d: every row of the fill's rows is cleared
// for real first, or, for a polygon wholly on the page, as it is filled.
void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb, DeferredClear& d);

}  // namespace bgi
