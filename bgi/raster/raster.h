// raster.h - the software rasterizer: lines, rectangle outlines, polygons.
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
// only visible pixels and take time in proportion to what is visible.
// clear_page (page.h) makes a whole page black.
//
// Each is written once over a target (target.h): the page form draws onto
// the page through a PageTarget; the template draws onto any target, and is
// built for PageTarget and CoverTarget.
//
// The folder bgi/raster/ is the rasterizer: the pages (page.h), the colours
// (colour.h), lines and polygons (raster.h). It uses the standard library
// alone; every other part of the layer draws through it.
#pragma once

#include <cstdint>

#include "bgi/raster/page.h"
#include "bgi/raster/target.h"

namespace bgi {

void draw_line(Page& p, int x0, int y0, int x1, int y1, std::uint32_t rgb);
void draw_rectangle(Page& p, int left, int top, int right, int bottom, std::uint32_t rgb);
// pts holds n (x, y) pairs; the polygon closes from the last back to the first.
void draw_polygon(Page& p, const int* pts, int n, std::uint32_t rgb);
void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb);

template <class Target>
void draw_line(Target& t, int x0, int y0, int x1, int y1, std::uint32_t rgb);
template <class Target>
void draw_rectangle(Target& t, int left, int top, int right, int bottom, std::uint32_t rgb);
template <class Target>
void draw_polygon(Target& t, const int* pts, int n, std::uint32_t rgb);
template <class Target>
void fill_polygon(Target& t, const int* pts, int n, std::uint32_t rgb);

}  // namespace bgi
