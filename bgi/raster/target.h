// target.h - where the rasterizer's pixels go.
//
// The primitives (raster.h) are written once, over a target: put(i, rgb)
// writes pixel i (y * kWidth + x), span(i, n, rgb) the n pixels from i on (a
// run of a fill's row, or the whole page for a clear), and outline() says
// that a fillpoly's fill is done and its outline comes next.
// - PageTarget draws onto a page: every pass of every program.
// - CoverTarget draws onto a page too, and stamps each pixel it writes with
//   the part of the call that wrote it, and counts the calls that wrote it,
//   so that what each call wrote can be asked afterwards
//   (bgi/record/writes.h). Asking redraws the calls through the very code
//   that drew them, so the answer can never disagree with the picture.
// Both are complete here so that the compiler inlines them into the
// primitives: drawing onto a page costs what it did before there were two.
#pragma once

#include <algorithm>
#include <cstdint>

#include "bgi/raster/page.h"

namespace bgi {

struct PageTarget {
    std::uint32_t* px;
    explicit PageTarget(Page& p) : px(&p.px[0][0]) {}
    void put(std::int64_t i, std::uint32_t rgb) { px[i] = rgb; }
    void span(std::int64_t i, std::int64_t n, std::uint32_t rgb) { std::fill(px + i, px + i + n, rgb); }
    void outline() {}
};

// Stamps: call k's fill (or its whole, for any other call) is 2k, its
// outline 2k + 1, so a stamp of at least 2k says that call k wrote the pixel
// and its parity which part wrote it last. 0: no call has.
struct CoverTarget {
    std::uint32_t* px;      // the page drawn on
    std::uint32_t* stamps;  // kWidth * kHeight, cleared before the first call
    std::uint32_t* counts;  // kWidth * kHeight: how many calls wrote each pixel
    std::uint32_t call = 0, stamp = 0;  // the stamp of the call now drawn, and of its part
    long long written = 0;  // pixels written, each once a call

    // Call k (from 1) comes next.
    void begin(std::uint32_t k) { call = stamp = 2 * k; }
    void put(std::int64_t i, std::uint32_t rgb) {
        px[i] = rgb;
        if (stamps[i] < call) ++counts[i], ++written;
        stamps[i] = stamp;
    }
    void span(std::int64_t i, std::int64_t n, std::uint32_t rgb) {
        for (std::int64_t j = i; j < i + n; ++j) put(j, rgb);
    }
    void outline() { stamp = call + 1; }
};

}  // namespace bgi
