// What keeping the pass costs: one pass of surface_view with fill, at the
// start view and at eight times the scale, with keeping off (the native
// programs) and on (the browser build); then, on the kept pass of eight
// times the scale, the slider's worst redraw (the whole pass drawn again
// from its found page) and its JSON; on the kept pass of the start view,
// what asking what its calls wrote costs: one pixel's history, the overdraw
// of every pixel, the pixels of one quad of the second fill pass.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/surface_views.h"
#include "bgi/graphics.h"
#include "bgi/record/pass.h"
#include "surface/surface_mesh.h"
#include "surface/surface_render.h"

namespace {

SurfaceMesh mesh;

const View kFill = {200, 150, 200, 300, true, true, false, 0, 0};
const View kFillEightfold = {1600, 1200, 400, 300, true, true, false, -30, 25};

void one_pass(int& page) {
    page = (page + 1) % 2;
    setactivepage(page);
    clearviewport();
    SahneCiz(mesh);
    setvisualpage(page);
}

void BM_SurfacePass(benchmark::State& st, View v, bool keep) {
    set_view(v);
    bgi::keep_passes(keep);
    int page = 0;
    for (auto _ : st) one_pass(page);
    st.counters["drawing calls"] = bgi::kept_drawing_count();
    bgi::keep_passes(false);
}

// The kept pass of surface_view with fill at eight times the scale.
void keep_eightfold() {
    set_view(kFillEightfold);
    bgi::keep_passes(true);
    int page = 0;
    one_pass(page);
    one_pass(page);
    bgi::keep_passes(false);
}

void BM_WorstStep(benchmark::State& st) {
    keep_eightfold();
    static bgi::Page step;
    for (auto _ : st) {
        bgi::draw_kept_prefix(bgi::kept_drawing_count(), step);
        benchmark::DoNotOptimize(step.px[300][400]);
    }
}

void BM_PassJson(benchmark::State& st) {
    keep_eightfold();
    std::string json;
    for (auto _ : st) {
        bgi::kept_pass_json(json);
        benchmark::DoNotOptimize(json.data());
    }
    st.counters["bytes"] = static_cast<double>(json.size());
}

// The kept pass of surface_view with fill at its start view.
void keep_start_view() {
    set_view(kFill);
    bgi::keep_passes(true);
    int page = 0;
    one_pass(page);
    one_pass(page);
    bgi::keep_passes(false);
}

// A pixel of the mesh that both fill passes and an edge write.
void BM_PixelHistory(benchmark::State& st) {
    keep_start_view();
    bgi::PixelHistory h;
    for (auto _ : st) {
        bgi::pixel_history(bgi::kept_view(), 551, 200, h);
        benchmark::DoNotOptimize(h.writes.data());
    }
    st.counters["writes"] = static_cast<double>(h.writes.size());
}

void BM_Overdraw(benchmark::State& st) {
    keep_start_view();
    bgi::Overdraw o;
    for (auto _ : st) {
        o = bgi::overdraw(bgi::kept_view());
        benchmark::DoNotOptimize(o.counts);
    }
    st.counters["pixels written"] = static_cast<double>(o.writes);
}

void BM_CallPixels(benchmark::State& st) {
    keep_start_view();
    const int k = 1858;  // a quad of the second fill pass
    bgi::CallPixels c;
    for (auto _ : st) {
        c = bgi::call_pixels(bgi::kept_view(), k);
        benchmark::DoNotOptimize(c.marks);
    }
    st.counters["pixels"] = static_cast<double>(c.count);
}

}  // namespace

BENCHMARK_CAPTURE(BM_SurfacePass, fill/plain, kFill, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SurfacePass, fill/kept, kFill, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SurfacePass, fill_8x/plain, kFillEightfold, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SurfacePass, fill_8x/kept, kFillEightfold, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Overdraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallPixels)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
