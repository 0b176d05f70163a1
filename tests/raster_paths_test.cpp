// The rasterizer's fast paths against its general ones and against the
// rules themselves: a small polygon against the same polygon padded past
// eight corners, fills of every kind against the even-odd rule pixel by
// pixel, on-page lines (branch-free walk) against the exact line formula,
// and strips of lines against the same lines one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <random>
#include <string>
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
            bgi::fill_polygon(bgi::page(0), pts.data(), n, rgb);
            expected_fill(bgi::page(1), pts, rgb);
            int top = pts[1], bottom = pts[1];
            for (int i = 1; i < n; ++i) top = std::min(top, pts[2 * i + 1]), bottom = std::max(bottom, pts[2 * i + 1]);
            top = std::clamp(top, 0, bgi::kHeight), bottom = std::clamp(bottom, 0, bgi::kHeight);
            const size_t row_bytes = sizeof bgi::page(0).px[0];
            ASSERT_EQ(std::memcmp(bgi::page(0).px[top], bgi::page(1).px[top], row_bytes * (bottom - top)), 0)
                << t.name << ", trial " << trial << ", " << n << " corners";
        }
        ASSERT_EQ(std::memcmp(&bgi::page(0), &bgi::page(1), sizeof(Page)), 0) << t.name;
    }
}

// A fill on a page whose clear is put off, then the rest of the clear, is
// the clear then the fill: on a page full of old ink, several polygons in a
// row (the first ones write the black around their spans, later ones meet
// rows already cleared), of every kind of fill.
TEST(RasterPaths, FillsOnADeferredClearAsOnACleared) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> on_x(0, 800), on_y(0, 600), off(-300, 1100), size(1, 120);
    static bgi::DeferredClear d;
    for (int trial = 0; trial < 400; ++trial) {
        Page& p = bgi::page(0);
        for (int y = 0; y < bgi::kHeight; ++y)
            for (int x = 0; x < bgi::kWidth; ++x) p.px[y][x] = static_cast<std::uint32_t>(x * 7 + y * 13) | 1u;
        bgi::defer_clear(d);
        fresh(1);
        for (int k = 0; k < 1 + trial % 4; ++k) {
            std::vector<int> pts;
            const int kind = (trial + k) % 4;
            if (kind == 0) {  // a convex quad on the page, small or large
                const int cx = on_x(rng), cy = on_y(rng), w = size(rng) * (trial % 3 + 1), h = size(rng);
                pts = {cx, cy - h, std::min(cx + w, 800), cy, cx, std::min(cy + h, 600), std::max(cx - w, 0), cy};
                for (int i = 1; i < 8; i += 2) pts[i] = std::clamp(pts[i], 0, 600);
            } else if (kind == 1) {  // a quad partly off the page
                for (int i = 0; i < 4; ++i) pts.insert(pts.end(), {off(rng), off(rng)});
                std::sort(pts.begin(), pts.end());  // any order: sometimes crossed
            } else if (kind == 2) {  // a star: the general fill
                for (int i = 0; i < 7; ++i) pts.insert(pts.end(), {on_x(rng), on_y(rng)});
            } else {  // flat or a single row
                const int y = on_y(rng);
                pts = {on_x(rng), y, on_x(rng), y, on_x(rng), std::min(y + trial % 2, 600)};
            }
            const int n = static_cast<int>(pts.size() / 2);
            const std::uint32_t rgb = 0x010203u * static_cast<std::uint32_t>(k + 1);
            bgi::fill_polygon(p, pts.data(), n, rgb, d);
            bgi::fill_polygon(bgi::page(1), pts.data(), n, rgb);
            ASSERT_EQ(d.count, std::count(d.row, d.row + bgi::kHeight, true)) << "trial " << trial;
        }
        bgi::clear_deferred(p, d, 0, bgi::kHeight);
        ASSERT_EQ(d.count, 0);
        ASSERT_EQ(std::memcmp(&bgi::page(0), &bgi::page(1), sizeof(Page)), 0) << "trial " << trial;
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

TEST(RasterPaths, StripsCoverWhatTheirLinesCover) {
    // Walks of every step bound around the short paths' limits, of lengths
    // around the eight-piece blocks, on the page, across its edges and with
    // a point far off it; each drawn as a strip and as its lines.
    struct Case {
        int start_x, start_y, step, pieces;
        int far_at = -1, far_x = 0;  // point far_at moved to x = far_x
    };
    const Case cases[] = {
        {400, 300, 0, 100}, {400, 300, 1, 100}, {400, 300, 2, 100}, {400, 300, 3, 100},
        {400, 300, 4, 100}, {400, 300, 5, 100}, {400, 300, 9, 100}, {400, 300, 40, 100},
        {400, 300, 2, 0},   {400, 300, 2, 1},   {400, 300, 2, 7},   {400, 300, 2, 8},
        {400, 300, 2, 9},   {400, 300, 1, 16},  {400, 300, 4, 17},
        {2, 2, 3, 100},     {797, 597, 3, 100}, {400, 1, 1, 100},   {798, 300, 1, 100},
        // Beyond 16 bits: 65936 is 400 once its high bits are dropped.
        {400, 300, 1, 100, 50, 65936}, {400, 300, 1, 100, 0, -65136}, {400, 300, 2, 9, 9, 40000},
        {400, 300, 1, 100, 99, INT_MAX}, {400, 300, 3, 100, 3, INT_MIN},
        // A pixel off the page, one step from the points before it.
        {799, 300, 0, 100, 100, 800}, {799, 300, 0, 100, 40, 800}, {0, 300, 0, 5, 0, -1},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        std::uniform_int_distribution<int> step(-c.step, c.step);
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<int> xs(c.pieces + 1), ys(c.pieces + 1);
            xs[0] = c.start_x, ys[0] = c.start_y;
            for (int k = 1; k <= c.pieces; ++k) xs[k] = xs[k - 1] + step(rng), ys[k] = ys[k - 1] + step(rng);
            if (c.far_at >= 0) xs[c.far_at] = c.far_x;
            bgi::draw_strip(fresh(0), xs.data(), ys.data(), c.pieces, 0xFFFFFF);
            Page& lines = fresh(1);
            for (int k = 0; k < c.pieces; ++k) bgi::draw_line(lines, xs[k], ys[k], xs[k + 1], ys[k + 1], 0xFFFFFF);
            ASSERT_EQ(std::memcmp(&bgi::page(0), &bgi::page(1), sizeof(Page)), 0)
                << "from " << c.start_x << "," << c.start_y << " step " << c.step << " pieces " << c.pieces
                << " trial " << trial;
        }
    }
}

}  // namespace
