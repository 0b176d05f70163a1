// The layer's own costs: a page cleared and shown, lines, polygons.
//
// Seeded, fixed workloads. Showing a page goes through the window when
// DISPLAY is set, else through the scripted run (which shows nothing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/raster/page.h"
#include "bgi/raster/raster.h"

namespace {

// The page the primitives draw on.
bgi::Page canvas;

std::vector<int> seeded_coords(int count, int lo, int hi) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> d(lo, hi);
    std::vector<int> v(count);
    for (int& c : v) c = d(rng);
    return v;
}

void BM_ClearPage(benchmark::State& state) {
    for (auto _ : state) {
        bgi::clear_page(canvas);
        benchmark::DoNotOptimize(canvas.px[0][0]);
    }
}
BENCHMARK(BM_ClearPage);

void BM_ClearAndShowPage(benchmark::State& state) {
    static bool open = [] {
        if (!std::getenv("DISPLAY")) {
            std::ofstream("/tmp/bench_bgi.script") << "pass 2000000000\n";
            setenv("BGI_SCRIPT", "/tmp/bench_bgi.script", 1);
        }
        initwindow(800, 600);
        return true;
    }();
    benchmark::DoNotOptimize(open);
    int page = 0;
    for (auto _ : state) {
        page = 1 - page;
        setactivepage(page);
        clearviewport();
        setvisualpage(page);
        kbhit();
    }
    state.SetLabel(std::getenv("DISPLAY") ? "window" : "scripted");
}
BENCHMARK(BM_ClearAndShowPage);

// 10,000 lines of up to 8 pixels, all on the page.
void BM_ShortLines10000(benchmark::State& state) {
    auto starts = seeded_coords(20000, 10, 590);
    auto offsets = seeded_coords(20000, -8, 8);
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            bgi::draw_line(canvas, starts[2 * i], starts[2 * i + 1], starts[2 * i] + offsets[2 * i],
                           starts[2 * i + 1] + offsets[2 * i + 1], 0xFFFFFF);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShortLines10000);

void BM_LongLines1000(benchmark::State& state) {
    auto c = seeded_coords(4000, 0, 599);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            bgi::draw_line(canvas, c[4 * i], c[4 * i + 1], c[4 * i + 2] + 200, c[4 * i + 3], 0xFFFFFF);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LongLines1000);

// Lines reaching far off the page: only the visible part costs.
void BM_ClippedLines1000(benchmark::State& state) {
    auto c = seeded_coords(4000, -2000000000, 2000000000);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            bgi::draw_line(canvas, c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3], 0xFFFFFF);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ClippedLines1000);

// 2500 copies of one small polygon of n corners (offsets from a seeded
// place on the page).
template <int n>
void fill_copies(benchmark::State& state, const int (&shape)[2 * n]) {
    auto c = seeded_coords(5000, 10, 580);
    for (auto _ : state)
        for (int i = 0; i < 2500; ++i) {
            int q[2 * n];
            for (int k = 0; k < 2 * n; ++k) q[k] = shape[k] + c[2 * i + k % 2];
            bgi::fill_polygon(canvas, q, n, 0x00FF00);
        }
    state.SetItemsProcessed(state.iterations() * 2500);
}

void BM_SmallQuads2500(benchmark::State& state) {
    const int quad[] = {0, 0, 9, 2, 11, 12, 1, 9};
    fill_copies<4>(state, quad);
}
BENCHMARK(BM_SmallQuads2500);

// The quads of a turned torus, 50 x 49 of them, in mesh order: about the
// size of the surface viewers' quads, with the thin, edge-on ones of its
// silhouette.
std::vector<int> torus_quads() {
    constexpr int kU = 50, kV = 49;
    const double pi = 3.14159265358979323846, turn = 0.6;
    auto corner = [&](int u, int v, int* out) {
        const double a = 2 * pi * u / kU, b = 2 * pi * v / kV;
        const double x = (110 + 45 * std::cos(b)) * std::cos(a), y = (110 + 45 * std::cos(b)) * std::sin(a),
                     z = 45 * std::sin(b);
        out[0] = static_cast<int>(400 + x);
        out[1] = static_cast<int>(300 + y * std::cos(turn) - z * std::sin(turn));
    };
    std::vector<int> q;
    for (int u = 0; u < kU; ++u)
        for (int v = 0; v < kV; ++v) {
            int c[8];
            corner(u, v, c), corner(u + 1, v, c + 2), corner(u + 1, v + 1, c + 4), corner(u, v + 1, c + 6);
            q.insert(q.end(), c, c + 8);
        }
    return q;
}

void BM_TorusQuads2450(benchmark::State& state) {
    const std::vector<int> q = torus_quads();
    const int count = static_cast<int>(q.size() / 8);
    for (auto _ : state)
        for (int i = 0; i < count; ++i) bgi::fill_polygon(canvas, &q[8 * i], 4, 0x00FF00);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TorusQuads2450);

// Small five-pointed stars: self-intersecting, five edges crossing a row.
void BM_SmallStars2500(benchmark::State& state) {
    const int star[] = {6, 0, 10, 12, 0, 4, 12, 4, 2, 12};
    fill_copies<5>(state, star);
}
BENCHMARK(BM_SmallStars2500);

void BM_LargeRectangle(benchmark::State& state) {
    int r[] = {400, 200, 700, 200, 700, 400, 400, 400};
    for (auto _ : state) bgi::fill_polygon(canvas, r, 4, 0x00FF00);
}
BENCHMARK(BM_LargeRectangle);

// A large star of 16 points over most of the page: many edges a row.
void BM_LargeStar(benchmark::State& state) {
    int s[32];
    for (int k = 0; k < 16; ++k) {
        const double a = 3.14159265358979323846 * 2 * (7 * k % 16) / 16;
        s[2 * k] = static_cast<int>(400 + 380 * std::cos(a));
        s[2 * k + 1] = static_cast<int>(300 + 290 * std::sin(a));
    }
    for (auto _ : state) bgi::fill_polygon(canvas, s, 16, 0x00FF00);
}
BENCHMARK(BM_LargeStar);

void BM_LargeQuad(benchmark::State& state) {
    int q[] = {-100, 20, 700, -50, 900, 650, 30, 580};
    for (auto _ : state) bgi::fill_polygon(canvas, q, 4, 0x00FF00);
}
BENCHMARK(BM_LargeQuad);

// Polygons of seeded random corners over the page: their edges cross from
// row to row all the time. One of 128,000 corners against 16 of 8,000 each
// has the same edges and the same crossings a row in all; a fill that
// costs in proportion to them (times a log) takes about as long for both.
void fill_random(benchmark::State& state, int polygons, int corners) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> x(0, bgi::kWidth - 1), y(0, bgi::kHeight - 1);
    std::vector<int> c(2 * static_cast<std::size_t>(polygons) * corners);
    for (std::size_t k = 0; k < c.size(); k += 2) c[k] = x(rng), c[k + 1] = y(rng);
    for (auto _ : state)
        for (int i = 0; i < polygons; ++i)
            bgi::fill_polygon(canvas, &c[2 * static_cast<std::size_t>(i) * corners], corners, 0x00FF00);
    state.SetItemsProcessed(state.iterations() * polygons * corners);
}

void BM_RandomCorners1x128000(benchmark::State& state) { fill_random(state, 1, 128000); }
BENCHMARK(BM_RandomCorners1x128000)->Unit(benchmark::kMillisecond);
void BM_RandomCorners16x8000(benchmark::State& state) { fill_random(state, 16, 8000); }
BENCHMARK(BM_RandomCorners16x8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
