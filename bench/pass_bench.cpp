// What keeping the pass costs: one pass of surface_view with fill, at the
// start view and at eight times the scale, with keeping off (the native
// programs) and on (the browser build); then, on the kept pass of eight
// times the scale, the slider's worst redraw (the whole pass drawn again
// from its found page) and its JSON; on the kept pass of the start view,
// what asking what its calls wrote costs: one pixel's history, the overdraw
// of every pixel, the pixels of one quad of the second fill pass; and
// where that pass and the same pass edited part: the calls aligned against
// the pass itself, with every quad's fill colour changed, with white lines
// made yellow (the edges and the menu's markers) and with every call's
// colour changed (nothing in common but the clear), and the picture of the
// pixels where two pages differ.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/surface_views.h"
#include "bgi/graphics.h"
#include "bgi/record/diff.h"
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

// The kept pass of the start view, its calls copied; edited, the colour of
// every setfillstyle (each quad's fill), of every setcolor(WHITE), or of
// every setfillstyle and setcolor.
struct Edited {
    bgi::KeptPass pass;
    bgi::PassView view() const {
        return bgi::PassView{pass.calls.data(), pass.calls.size(), pass.corners.data(), pass.start, &pass.found};
    }
};
enum class Edit { None, QuadFills, WhiteLines, AllColours };
const Edited& edited_pass(Edit edit) {
    static Edited e;
    keep_start_view();
    e.pass = bgi::kept_pass();
    for (bgi::Call& c : e.pass.calls) {
        if ((edit == Edit::QuadFills || edit == Edit::AllColours) && c.kind == bgi::Call::FillStyle) c.a[1] ^= 1;
        if (edit == Edit::WhiteLines && c.kind == bgi::Call::Colour && c.a[0] == WHITE) c.a[0] = YELLOW;
        if (edit == Edit::AllColours && c.kind == bgi::Call::Colour) c.a[0] ^= 1;
    }
    return e;
}

void BM_AlignCalls(benchmark::State& st, Edit edit) {
    const Edited& e = edited_pass(edit);
    bgi::CallDiff d;
    for (auto _ : st) {
        bgi::align_calls(bgi::kept_view(), e.view(), d);
        benchmark::DoNotOptimize(d.entries.data());
    }
    st.counters["drawing calls"] = static_cast<double>(d.a_words.size());
    st.counters["changed"] = static_cast<double>(d.changed);
    st.counters["same"] = static_cast<double>(d.same);
}

void BM_DifferencePicture(benchmark::State& st) {
    static bgi::Page a, b, out;
    a.px[300][400] = 0xFFFFFF;
    bgi::PixelDiff d;
    for (auto _ : st) {
        d = bgi::difference_picture(a, b, out);
        benchmark::DoNotOptimize(out.px[300][400]);
    }
    st.counters["pixels"] = static_cast<double>(d.count);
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
BENCHMARK_CAPTURE(BM_AlignCalls, itself, Edit::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AlignCalls, quad_fills_edited, Edit::QuadFills)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AlignCalls, white_lines_yellow, Edit::WhiteLines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AlignCalls, all_colours_edited, Edit::AllColours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DifferencePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
