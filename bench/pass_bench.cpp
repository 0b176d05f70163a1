// What keeping the pass costs: one pass of surface_view with fill, at the
// start view and at eight times the scale, with keeping off (the native
// programs) and on (the browser build); then, on the kept pass of eight
// times the scale, the slider's worst redraw (the whole pass drawn again
// from its found page) and its JSON.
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

}  // namespace

BENCHMARK_CAPTURE(BM_SurfacePass, fill/plain, kFill, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SurfacePass, fill/kept, kFill, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SurfacePass, fill_8x/plain, kFillEightfold, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SurfacePass, fill_8x/kept, kFillEightfold, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassJson)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
