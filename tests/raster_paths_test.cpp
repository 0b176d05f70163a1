// The rasterizer against the rules themselves: fills of every kind against
// the even-odd rule pixel by pixel, and lines on the page against the exact
// line formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bgi/raster/raster.h"

namespace {

using bgi::Page;

// Two pages to draw on and compare.
Page pages[2];

Page& fresh(int n) {
    bgi::clear_page(pages[n]);
    return pages[n];
}

// The fill rule itself, pixel by pixel in 128-bit integers: the centre
// (x + 1/2, y + 1/2) is inside when an odd number of edges cross its row at
// or left of it. Only the polygon's box on the page is visited.
void expected_fill(Page& p, const std::vector<int>& pts, std::uint32_t rgb) {
    using i128 = __int128;
    const int n = static_cast<int>(pts.size() / 2);
    long long x0 = bgi::kWidth, x1 = -1, y0 = bgi::kHeight, y1 = -1;
    for (int i = 0; i < n; ++i) {
        x0 = std::min<long long>(x0, std::max(pts[2 * i], 0));
        x1 = std::max<long long>(x1, std::min(pts[2 * i], bgi::kWidth - 1));
        y0 = std::min<long long>(y0, std::max(pts[2 * i + 1], 0));
        y1 = std::max<long long>(y1, std::min(pts[2 * i + 1], bgi::kHeight - 1));
    }
    for (long long y = y0; y <= y1; ++y) {
        struct Crossing {
            long long xa, ya, dx, dy;
        };
        std::vector<Crossing> here;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            long long xa = pts[2 * i], ya = pts[2 * i + 1], xb = pts[2 * j], yb = pts[2 * j + 1];
            if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
            if (ya <= y && y < yb) here.push_back({xa, ya, xb - xa, yb - ya});
        }
        for (long long x = x0; x <= x1; ++x) {
            bool inside = false;
            // X = xa + (y + 1/2 - ya) dx / dy <= x + 1/2
            for (const Crossing& c : here)
                inside ^= i128(2 * (y - c.ya) + 1) * c.dx <= i128(2 * (x - c.xa) + 1) * c.dy;
            if (inside) p.px[y][x] = rgb;
        }
    }
}

struct FillTable {
    const char* name;
    int count;      // polygons
    int lo, hi;     // where the box of the corners lies
    int box;        // the corners' spread within it (0: the whole range)
    int n_lo, n_hi; // corners
};

// Random polygons of every kind against the rule: small quads as the surface
// viewers fill them (in a box of 16, on the page and across its borders),
// thin and edge-on ones, self-intersecting ones, many corners, far and huge
// coordinates (the wide arithmetic, either side of the narrow bound), edges
// far wider than high or thousands of rows high, and repeated or collinear
// corners.
TEST(RasterPaths, FillsFollowTheRulePixelByPixel) {
    const FillTable tables[] = {
        {"small quads", 3000, -20, 820, 16, 4, 4},
        {"small polygons", 1500, -20, 820, 16, 3, 8},
        {"thin quads", 1500, -20, 820, 0, 4, 4},
        {"page-sized", 30, -60, 860, 0, 3, 12},
        {"many corners", 20, -60, 860, 0, 9, 64},
        {"hundreds of corners, crossing from row to row", 4, -60, 860, 0, 150, 250},
        {"far", 30, -100000000, 100000000, 0, 3, 8},
        {"at the narrow bound", 30, (1 << 28) - 2000, (1 << 28) + 2000, 0, 3, 6},
        {"huge", 30, INT32_MIN, INT32_MAX, 0, 3, 8},
        {"huge, corner near the page", 150, INT32_MIN, INT32_MAX, 0, 3, 5},
        {"repeated corners", 1000, 0, 60, 8, 4, 8},
        {"long and flat", 300, -1600000000, 1600000000, 40, 3, 6},
        {"tall", 100, -6000, 6000, 0, 3, 5},
    };
    std::mt19937 rng(23);
    fresh(0), fresh(1);
    for (const FillTable& t : tables) {
        std::uniform_int_distribution<int> where(t.lo, t.hi), corners(t.n_lo, t.n_hi);
        std::uniform_int_distribution<int> spread(0, t.box), small(-3, 3), ink(1, 0xFFFFFF);
        for (int trial = 0; trial < t.count; ++trial) {
            const int n = corners(rng);
            std::vector<int> pts(2 * n);
            const int bx = where(rng), by = static_cast<int>(where(rng) * 3LL / 4);
            for (int i = 0; i < n; ++i) {
                if (t.box) {
                    pts[2 * i] = bx + spread(rng), pts[2 * i + 1] = by + spread(rng);
                } else {
                    pts[2 * i] = where(rng), pts[2 * i + 1] = where(rng);
                }
            }
            if (std::string(t.name) == "thin quads") {
                // A long, nearly flat parallelogram, at any slope.
                const int dx = small(rng) * 40, dy = small(rng) * 30;
                pts = {bx, by, bx + dx, by + dy, bx + dx + small(rng), by + dy + small(rng),
                       bx + small(rng), by + small(rng)};
            } else if (std::string(t.name) == "huge, corner near the page") {
                pts[0] = std::uniform_int_distribution<int>(-10, 810)(rng);
                pts[1] = std::uniform_int_distribution<int>(-10, 610)(rng);
            } else if (std::string(t.name) == "long and flat") {
                // Edges far wider than high, across the page's rows.
                for (int i = 0; i < n; ++i) pts[2 * i] = where(rng) / (trial % 2 ? 1 : 1000), pts[2 * i + 1] = 280 + spread(rng);
            } else if (std::string(t.name) == "tall") {
                // Edges a few thousand rows high, across the page.
                for (int i = 0; i < n; ++i) pts[2 * i] = where(rng) / 8 + 400;
            } else if (std::string(t.name) == "repeated corners") {
                for (int i = 1; i < n; ++i)
                    if (rng() % 3 == 0) pts[2 * i] = pts[2 * i - 2], pts[2 * i + 1] = pts[2 * i - 1];
                if (trial % 4 == 0)  // all on one line
                    for (int i = 0; i < n; ++i) pts[2 * i + 1] = by + (pts[2 * i] - bx) * 2;
            }
            // Both pages keep what was drawn before: each trial compares the
            // rows it may touch, each table the whole page.
            const std::uint32_t rgb = static_cast<std::uint32_t>(ink(rng));
            bgi::fill_polygon(pages[0], pts.data(), n, rgb);
            expected_fill(pages[1], pts, rgb);
            int top = pts[1], bottom = pts[1];
            for (int i = 1; i < n; ++i) top = std::min(top, pts[2 * i + 1]), bottom = std::max(bottom, pts[2 * i + 1]);
            top = std::clamp(top, 0, bgi::kHeight), bottom = std::clamp(bottom, 0, bgi::kHeight);
            const size_t row_bytes = sizeof pages[0].px[0];
            ASSERT_EQ(std::memcmp(pages[0].px[top], pages[1].px[top], row_bytes * (bottom - top)), 0)
                << t.name << ", trial " << trial << ", " << n << " corners";
        }
        ASSERT_EQ(std::memcmp(&pages[0], &pages[1], sizeof(Page)), 0) << t.name;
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
        ASSERT_EQ(std::memcmp(&pages[0], &pages[1], sizeof(Page)), 0)
            << x0 << "," << y0 << " - " << x1 << "," << y1;
    }
}

}  // namespace
