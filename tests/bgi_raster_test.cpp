// The rasterizer and the drawing calls, on the layer's own pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/raster/colour.h"
#include "bgi/raster/page.h"
#include "bgi/raster/raster.h"

namespace {

using bgi::Page;

constexpr std::uint32_t kInk = 0xFFFFFF;

Page& fresh(int n = 0) {
    bgi::clear_page(bgi::drawn_page(n));
    return bgi::drawn_page(n);
}

// The top-left w x h pixels as text: '#' for kInk, 'o' for 0x00FF00, '.' for black.
std::vector<std::string> ascii(const Page& p, int w, int h, int x0 = 0, int y0 = 0) {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string r;
        for (int x = x0; x < x0 + w; ++x) {
            std::uint32_t c = p.px[y][x];
            r += c == kInk ? '#' : c == 0x00FF00 ? 'o' : c == 0 ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

int count_ink(const Page& p, std::uint32_t ink = kInk) {
    int n = 0;
    for (auto& row : p.px)
        for (auto c : row) n += c == ink;
    return n;
}

// Pixels of the line from a to b by the rule in raster.h, unclipped, for
// small coordinates: major axis stepped from the lower end, minor value
// rounded half up.
std::vector<std::pair<int, int>> reference_line(int x0, int y0, int x1, int y1) {
    bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) std::swap(x0, y0), std::swap(x1, y1);
    if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
    std::vector<std::pair<int, int>> out;
    int dx = x1 - x0, dy = y1 - y0;
    for (int k = 0; k <= dx; ++k) {
        long long num = 2LL * k * dy + dx, den = 2LL * (dx ? dx : 1);
        long long q = num / den - ((num % den != 0) && (num < 0));
        int a = x0 + k, b = y0 + static_cast<int>(dx ? q : 0);
        out.push_back(steep ? std::make_pair(b, a) : std::make_pair(a, b));
    }
    return out;
}

TEST(Line, OctantsMatchTheRoundingRule) {
    // One line into each octant from the centre of a small area, and back.
    const int cx = 10, cy = 10;
    const int ends[][2] = {{17, 12}, {12, 17}, {8, 17}, {3, 12}, {3, 8}, {8, 3}, {12, 3}, {17, 8},
                           {17, 10}, {10, 17}, {17, 17}, {3, 17}, {10, 10}};
    for (auto& e : ends) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::to_string(e[0]) + "," + std::to_string(e[1]) + (reversed ? " reversed" : ""));
            Page& p = fresh();
            if (reversed) bgi::draw_line(p, e[0], e[1], cx, cy, kInk);
            else bgi::draw_line(p, cx, cy, e[0], e[1], kInk);
            auto want = reference_line(cx, cy, e[0], e[1]);
            EXPECT_EQ(count_ink(p), static_cast<int>(want.size()));
            for (auto [x, y] : want) EXPECT_EQ(p.px[y][x], kInk) << x << "," << y;
        }
    }
}

// Every direction and length up to 24 pixels from one point, and for every
// major length across the page the steepest, flattest and middle slopes both
// ways: exactly the reference pixels, nothing else.
TEST(Line, EveryShortLineAndEveryLengthAsTheRule) {
    // Ink is counted, then wiped, on each row of the line from two pixels
    // before its first pixel there to two after its last: a pixel drawn past
    // an end, or a step taken a pixel early or late, lies there.
    Page& p = fresh();
    auto check = [&p](int x0, int y0, int x1, int y1) {
        bgi::draw_line(p, x0, y0, x1, y1, kInk);
        const auto want = reference_line(x0, y0, x1, y1);
        int wrong = 0;
        std::vector<std::pair<int, int>> across(bgi::kHeight, {bgi::kWidth, -1});
        for (auto [x, y] : want) {
            wrong += p.px[y][x] != kInk;
            across[y] = {std::min(across[y].first, x), std::max(across[y].second, x)};
        }
        int ink = 0;
        for (int y = 0; y < bgi::kHeight; ++y)
            for (int x = std::max(across[y].first - 2, 0); x <= std::min(across[y].second + 2, bgi::kWidth - 1); ++x)
                ink += p.px[y][x] == kInk, p.px[y][x] = 0;
        return wrong == 0 && ink == static_cast<int>(want.size());
    };
    for (int dx = -24; dx <= 24; ++dx)
        for (int dy = -24; dy <= 24; ++dy) ASSERT_TRUE(check(400, 300, 400 + dx, 300 + dy)) << dx << "," << dy;
    for (int da = 1; da < bgi::kWidth; ++da)
        for (int db : {0, 1, da / 2, da - 1, da}) {
            const int dy = std::min(db, bgi::kHeight - 1);
            ASSERT_TRUE(check(0, 0, da, dy)) << da << "," << dy;
            ASSERT_TRUE(check(0, bgi::kHeight - 1, da, bgi::kHeight - 1 - dy)) << da << ",-" << dy;
            if (da < bgi::kHeight) {
                ASSERT_TRUE(check(bgi::kWidth - 1, 0, bgi::kWidth - 1 - dy, da)) << dy << "," << da;
            }
        }
}

TEST(Line, ShallowLineAsDrawn) {
    Page& p = fresh();
    bgi::draw_line(p, 1, 1, 8, 3, kInk);
    std::vector<std::string> want = {
        "..........",
        ".##.......",
        "...####...",
        ".......##.",
        "..........",
    };
    EXPECT_EQ(ascii(p, 10, 5), want);
}

TEST(Line, ClippedLinesKeepTheirPixels) {
    // Random lines reaching far off the page draw exactly their visible pixels.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-1500, 2300);
    for (int i = 0; i < 300; ++i) {
        int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        SCOPED_TRACE(std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
                     std::to_string(y1));
        Page& p = fresh();
        bgi::draw_line(p, x0, y0, x1, y1, kInk);
        int visible = 0;
        for (auto [x, y] : reference_line(x0, y0, x1, y1)) {
            if (x < 0 || y < 0 || x >= bgi::kWidth || y >= bgi::kHeight) continue;
            ++visible;
            ASSERT_EQ(p.px[y][x], kInk) << x << "," << y;
        }
        ASSERT_EQ(count_ink(p), visible);
    }
}

TEST(Line, ExtremeCoordinates) {
    Page& p = fresh();
    bgi::draw_line(p, -2000000000, -2000000000, 2000000000, 2000000000, kInk);
    EXPECT_EQ(count_ink(p), 600);
    for (int i = 0; i < 600; ++i) EXPECT_EQ(p.px[i][i], kInk);

    fresh();
    bgi::draw_line(p, INT32_MIN, 300, INT32_MAX, 300, kInk);
    EXPECT_EQ(count_ink(p), 800);
    bgi::draw_line(p, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, kInk);
    bgi::draw_line(p, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN, kInk);
    bgi::draw_line(p, 900, -100, 2000, 700, kInk);
    EXPECT_EQ(count_ink(p), 800);

    fresh();
    bgi::draw_line(p, 5, 7, 5, 7, kInk);
    EXPECT_EQ(count_ink(p), 1);
    EXPECT_EQ(p.px[7][5], kInk);
}

TEST(Rectangle, OutlineOnlyAnyCornerOrder) {
    for (auto c : {std::array<int, 4>{1, 1, 6, 4}, {6, 4, 1, 1}, {6, 1, 1, 4}}) {
        Page& p = fresh();
        p.px[2][3] = 0x00FF00;  // inside: must stay
        bgi::draw_rectangle(p, c[0], c[1], c[2], c[3], kInk);
        std::vector<std::string> want = {
            "........",
            ".######.",
            ".#.o..#.",
            ".#....#.",
            ".######.",
            "........",
        };
        EXPECT_EQ(ascii(p, 8, 6), want);
    }
    Page& p = fresh();
    bgi::draw_rectangle(p, -10, -10, 900, 700, kInk);
    EXPECT_EQ(count_ink(p), 0);
    bgi::draw_rectangle(p, -10, -10, 3, 2, kInk);
    EXPECT_EQ(ascii(p, 5, 4), (std::vector<std::string>{"...#.", "...#.", "####.", "....."}));
}

struct PolygonCase {
    const char* name;
    std::vector<int> pts;
    std::vector<std::string> want;
};

TEST(Polygon, InteriorByPixelCentresEvenOdd) {
    const std::vector<PolygonCase> cases = {
        {"rectangle", {1, 1, 6, 1, 6, 4, 1, 4},
         {"........", ".ooooo..", ".ooooo..", ".ooooo..", "........"}},
        {"triangle", {0, 0, 8, 0, 0, 4},
         {"ooooooo.", "ooooo...", "ooo.....", "o.......", "........"}},
        {"concave L", {0, 0, 6, 0, 6, 2, 2, 2, 2, 6, 0, 6},
         {"oooooo..", "oooooo..", "oo......", "oo......", "oo......", "oo......", "........"}},
        {"bow-tie", {0, 0, 8, 6, 8, 0, 0, 6},
         {"o......o", "oo....oo", "ooo..ooo", "ooo..ooo", "oo....oo", "o......o", "........"}},
        {"twice around: even-odd leaves it empty", {0, 0, 6, 0, 6, 6, 0, 6, 0, 0, 6, 0, 6, 6, 0, 6},
         {"........", "........", "........"}},
        {"zero area", {2, 2, 6, 2, 6, 2, 2, 2}, {"........", "........", "........", "........"}},
        {"partly outside", {-5, -5, 5, -5, 5, 3, -5, 3},
         {"ooooo...", "ooooo...", "ooooo...", "........"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page& p = fresh();
        bgi::fill_polygon(p, c.pts.data(), static_cast<int>(c.pts.size() / 2), 0x00FF00);
        EXPECT_EQ(ascii(p, static_cast<int>(c.want[0].size()), static_cast<int>(c.want.size())), c.want);
    }
}

TEST(Polygon, HugeCoordinatesFillTheVisiblePart) {
    Page& p = fresh();
    int pts[] = {-2000000000, -2000000000, 2000000000, -2000000000, 2000000000, 2000000000,
                 -2000000000, 2000000000};
    bgi::fill_polygon(p, pts, 4, kInk);
    EXPECT_EQ(count_ink(p), bgi::kWidth * bgi::kHeight);
    int far[] = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, -5, INT32_MIN, -1};
    fresh();
    bgi::fill_polygon(p, far, 4, kInk);
    EXPECT_EQ(count_ink(p), 0);
}

TEST(Colour, PaletteWordsAndOtherValues) {
    const struct { int value; std::uint32_t rgb; } cases[] = {
        {BLACK, 0x000000}, {BLUE, 0x0000FF}, {GREEN, 0x00FF00}, {CYAN, 0x00FFFF},
        {RED, 0xFF0000}, {MAGENTA, 0xFF00FF}, {BROWN, 0xA52A2A}, {LIGHTGRAY, 0xD3D3D3},
        {DARKGRAY, 0x2F4F4F}, {LIGHTBLUE, 0xADD8E6}, {LIGHTGREEN, 0x20B2AA}, {LIGHTCYAN, 0xE0FFFF},
        {LIGHTRED, 0xF08080}, {LIGHTMAGENTA, 0xDB7093}, {YELLOW, 0xFFFF00}, {WHITE, 0xFFFFFF},
        // RGB words: red in the low byte.
        {0x40204FF, 0xFF0402}, {0x4C8C8C8, 0xC8C8C8}, {COLOR(1, 2, 3), 0x010203},
        {0x4000000, 0x000000},
        // Neither: palette entry value & 15, or an RGB word where bit 26 is set.
        {16, 0x000000}, {17, 0x0000FF}, {0x1000004, 0xFF0000}, {-1, 0xFFFFFF}, {-16, 0xF0FFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(bgi::colour_rgb(c.value), c.rgb) << c.value;
}

TEST(Calls, PagesAreIndependentAndBadPagesIgnored) {
    for (int n = 0; n < bgi::kPageCount; ++n) fresh(n);
    setactivepage(2);
    setcolor(WHITE);
    line(0, 0, 9, 0);
    setactivepage(7);  // ignored: still page 2
    line(0, 1, 9, 1);
    setactivepage(-1);
    line(0, 2, 9, 2);
    EXPECT_EQ(count_ink(bgi::drawn_page(2)), 30);
    EXPECT_EQ(count_ink(bgi::drawn_page(0)) + count_ink(bgi::drawn_page(1)) + count_ink(bgi::drawn_page(3)), 0);
    setactivepage(3);
    clearviewport();
    setactivepage(2);
    EXPECT_EQ(count_ink(bgi::drawn_page(2)), 30);
    clearviewport();
    setvisualpage(2);
    EXPECT_EQ(count_ink(bgi::drawn_page(2)), 0);
}

// What any call draws after a clear, and what the show shows, is drawn on
// a black page: old ink is left everywhere first.
TEST(Calls, ClearedPageDrawsAndShowsAsClearedAtOnce) {
    for (int n = 0; n < bgi::kPageCount; ++n) fresh(n);
    setactivepage(1);
    setcolor(WHITE);
    for (int y = 0; y < bgi::kHeight; y += 2) line(0, y, bgi::kWidth - 1, y);
    setvisualpage(0);
    clearviewport();
    setfillstyle(SOLID_FILL, GREEN);
    int quad[] = {1, 1, 6, 1, 6, 4, 1, 4};
    fillpoly(4, quad);  // on the page
    int off[] = {-5, 10, 3, 10, 3, 12, -5, 12};
    fillpoly(4, off);   // cut by the page's edge
    line(2, 20, 4, 22);
    std::vector<std::string> want = {"........", ".######.", ".#oooo#.", ".#oooo#.", ".######.", "........"};
    EXPECT_EQ(ascii(bgi::drawn_page(1), 8, 6), want);
    EXPECT_EQ(ascii(bgi::drawn_page(1), 8, 4, 0, 9), (std::vector<std::string>{"........", "####....", "ooo#....", "####...."}));
    EXPECT_EQ(count_ink(bgi::drawn_page(1)), 16 + 9 + 3);  // outlines and the line
    EXPECT_EQ(count_ink(bgi::drawn_page(1), 0x00FF00), 8 + 3);

    // Nothing but the fill drawn after the clear, then shown.
    clearviewport();
    fillpoly(4, quad);
    setvisualpage(1);
    EXPECT_EQ(ascii(bgi::drawn_page(1), 8, 6), want);
    EXPECT_EQ(count_ink(bgi::drawn_page(1)) + count_ink(bgi::drawn_page(1), 0x00FF00), 16 + 8);
    setvisualpage(0);
}

TEST(Calls, FillpolyFillsThenOutlines) {
    for (int n = 0; n < bgi::kPageCount; ++n) fresh(n);
    setactivepage(0);
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, GREEN);
    int pts[] = {1, 1, 6, 1, 6, 4, 1, 4};
    fillpoly(4, pts);
    std::vector<std::string> want = {"........", ".######.", ".#oooo#.", ".#oooo#.", ".######.", "........"};
    EXPECT_EQ(ascii(bgi::drawn_page(0), 8, 6), want);

    // Empty fill blackens the interior; the outline stays.
    setfillstyle(EMPTY_FILL, GREEN);
    int inner[] = {0, 0, 7, 0, 7, 5, 0, 5};
    setcolor(BLACK);
    fillpoly(4, inner);
    EXPECT_EQ(count_ink(bgi::drawn_page(0), 0x00FF00), 0);

    // Degenerate calls draw nothing and do not crash.
    fresh(0);
    fillpoly(0, pts);
    fillpoly(-3, pts);
    fillpoly(4, nullptr);
    EXPECT_EQ(count_ink(bgi::drawn_page(0)), 0);
    setcolor(WHITE);
    fillpoly(1, pts);
    EXPECT_EQ(count_ink(bgi::drawn_page(0)), 1);
}

}  // namespace
