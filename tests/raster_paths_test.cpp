// The rasterizer's fast paths against its general ones: a small polygon
// (banded) against the same polygon padded past eight corners (bucketed),
// and on-page lines (branch-free walk) against the exact line formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bgi/raster.h"

namespace {

using bgi::Page;

Page& fresh(int n) {
    bgi::clear_page(bgi::page(n));
    return bgi::page(n);
}

TEST(RasterPaths, SmallPolygonsFillAsTheGeneralPath) {
    struct Range {
        int lo, hi;
    };
    // On the page, around its borders, and far beyond it (still narrow).
    const Range ranges[] = {{100, 130}, {0, 799}, {-40, 840}, {-200000, 200000}, {-100000000, 100000000}};
    std::mt19937 rng(11);
    for (const Range& r : ranges) {
        std::uniform_int_distribution<int> coord(r.lo, r.hi);
        for (int trial = 0; trial < 300; ++trial) {
            const int n = 3 + trial % 6;
            std::vector<int> pts(2 * n);
            for (int& v : pts) v = coord(rng);
            // A repeated last corner adds only a horizontal, empty edge.
            std::vector<int> padded = pts;
            while (padded.size() < 2 * 9) padded.insert(padded.end(), {pts[2 * n - 2], pts[2 * n - 1]});
            bgi::fill_polygon(fresh(0), pts.data(), n, 0x00FF00);
            bgi::fill_polygon(fresh(1), padded.data(), static_cast<int>(padded.size() / 2), 0x00FF00);
            ASSERT_EQ(std::memcmp(&bgi::page(0), &bgi::page(1), sizeof(Page)), 0)
                << "range " << r.lo << ".." << r.hi << ", trial " << trial << ", " << n << " corners";
        }
    }
}

// Along the major axis a, the minor coordinate is b0 + floor((2 (a - a0) db + da) / (2 da)),
// ends ordered so that a0 <= a1.
void expected_line(Page& p, int x0, int y0, int x1, int y1) {
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    int a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    if (a0 > a1) std::swap(a0, a1), std::swap(b0, b1);
    const long long da = a1 - a0, db = b1 - b0;
    for (long long a = a0; a <= a1; ++a) {
        long long n = 2 * (a - a0) * db + da, d = 2 * (da > 0 ? da : 1);
        long long q = n / d - (n % d != 0 && n < 0);
        const long long b = b0 + (da > 0 ? q : 0);
        (steep ? p.px[a][b] : p.px[b][a]) = 0xFFFFFF;
    }
}

TEST(RasterPaths, OnPageLinesFollowTheExactFormula) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599), near(-12, 12);
    for (int trial = 0; trial < 3000; ++trial) {
        const int x0 = x(rng), y0 = y(rng);
        int x1 = trial % 2 ? x(rng) : std::clamp(x0 + near(rng), 0, 799);
        int y1 = trial % 2 ? y(rng) : std::clamp(y0 + near(rng), 0, 599);
        bgi::draw_line(fresh(0), x0, y0, x1, y1, 0xFFFFFF);
        expected_line(fresh(1), x0, y0, x1, y1);
        ASSERT_EQ(std::memcmp(&bgi::page(0), &bgi::page(1), sizeof(Page)), 0)
            << x0 << "," << y0 << " - " << x1 << "," << y1;
    }
}

}  // namespace
