#include "bench/scene_bench.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/replay/recording.h"
#include "bgi/replay/sdl_reference.h"
#include "bgi/replay/turns.h"
#include "bgi/files/trace.h"
#include "bgi/record/writes.h"

namespace {

void whole_pass(const std::function<void()>& scene) {
    kbhit();
    setactivepage(1);
    clearviewport();
    scene();
    setvisualpage(1);
}

// The floor: the page made active, cleared and shown, nothing drawn. The
// show is part of it because a clear is only put off until then.
void empty_pass() {
    setactivepage(1);
    clearviewport();
    setvisualpage(1);
}

// Passes of each rival behind one line of the closing table.
constexpr long long kTurns = 400;

// One traced pass in a child, so that the trace never turns on here.
bool capture(const std::function<void()>& setup, const std::function<void()>& scene,
             bgi::replay::Recording& out, std::string& error) {
    char path[] = "/tmp/bench_scene_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return error = "cannot make a trace file", false;
    close(fd);
    const pid_t child = fork();
    if (child == 0) {
        bgi::trace().open(path);
        setup();
        whole_pass(scene);
        bgi::trace().flush();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    bgi::replay::read_trace_file(path, out, error) && !out.shows.empty();
    unlink(path);
    if (!ok && error.empty()) error = "the traced pass failed";
    return ok;
}

// Every scene, for the closing table.
struct Scene {
    std::string name;
    std::function<void()> setup, scene;
};
std::vector<Scene> scenes;

// The console report, noting which scenes the filter let run.
class SceneReporter : public benchmark::ConsoleReporter {
public:
    std::set<std::string> ran;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            ran.insert(name.substr(0, name.rfind('/')));
        }
    }
};

// ---- in a window --------------------------------------------------------------

// One pass of the programs' frame loop: the other of pages 0 and 1 drawn,
// then shown while the next one is drawn.
void frame(int& page, const std::function<void()>& draw) {
    kbhit();
    page = 1 - page;
    setactivepage(page);
    clearviewport();
    draw();
    setvisualpage(page);
}

// Passes a second of frame(draw), over about `seconds`.
double pass_rate(int& page, const std::function<void()>& draw, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point until = start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(seconds));
    long long passes = 0;
    Clock::time_point now;
    do {
        frame(page, draw);
        ++passes;
        now = Clock::now();
    } while (now < until);
    return passes / std::chrono::duration<double>(now - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each scene in a window, in short turns with the bare loop (a page cleared
// and put on the screen, nothing drawn) in this one process: a new process
// meets the window system in another state, and rates from two processes
// differ by more than the drawing costs.
int window_rates(const char* filter) {
    constexpr int kRounds = 11;
    constexpr double kTurn = 0.25;  // seconds
    // A name that matches nothing is said before the display is looked
    // for, so that it is told on any machine.
    const auto chosen = [filter](const Scene& s) { return !filter || std::strstr(s.name.c_str(), filter); };
    if (filter && std::none_of(scenes.begin(), scenes.end(), chosen)) {
        std::fprintf(stderr, "--window: no scene's name holds '%s'; the scenes are:\n", filter);
        for (const Scene& s : scenes) std::fprintf(stderr, "  %s\n", s.name.c_str());
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "--window needs a display (DISPLAY)\n");
        return 2;
    }
    unsetenv("BGI_SCRIPT");
    initwindow(800, 600);
    int page = 0;
    const std::function<void()> nothing = [] {};
    pass_rate(page, nothing, 1.0);  // the window mapped and settled
    std::printf("%-36s %10s %10s %8s %8s\n", "scene (passes/s in a window)", "bare", "ours", "ours/bare",
                "lowest");
    for (const Scene& s : scenes) {
        if (!chosen(s)) continue;
        s.setup();
        std::vector<double> bare, ours, ratio;
        double before = pass_rate(page, nothing, kTurn);
        for (int round = 0; round < kRounds; ++round) {
            const double drawn = pass_rate(page, s.scene, kTurn);
            const double after = pass_rate(page, nothing, kTurn);
            bare.push_back(before);
            ours.push_back(drawn);
            ratio.push_back(2 * drawn / (before + after));
            before = after;
        }
        std::printf("%-36s %10.0f %10.0f %8.2f %8.2f\n", s.name.c_str(), median(bare), median(ours), median(ratio),
                    *std::min_element(ratio.begin(), ratio.end()));
        std::fflush(stdout);
    }
    return 0;
}

// What a pass writes: the pixels each drawing call wrote, counted once a
// call (the overdraw's sum), and what a written pixel costs when the pass's
// calls are drawn again straight through the rasterizer, beside what a
// pixel of the page's clear costs, the layer's own floor.
void written_pixels(const std::set<std::string>& ran) {
    std::printf("\n%-36s %14s %16s %16s\n", "scene (drawing alone)", "writes/pass", "ns/written px", "clear ns/px");
    static bgi::Page pages[bgi::kPageCount];
    for (const Scene& s : scenes) {
        if (!ran.count(s.name)) continue;
        bgi::replay::Recording r;
        std::string error;
        if (!capture(s.setup, s.scene, r, error)) {
            std::printf("%-36s %s\n", s.name.c_str(), error.c_str());
            continue;
        }
        std::size_t begin, end;
        bgi::replay::kept_part(r, r.shows.size(), begin, end);
        bgi::replay::State start;
        bgi::replay::replay(r, 0, begin, start, pages, [](const bgi::Page&) {});
        const long long writes = bgi::overdraw(bgi::replay::pass_view(r, begin, end, start, pages)).writes;
        const std::vector<long long> m = bgi::replay::time_in_turns(
            {[&] {
                 bgi::replay::State state = start;
                 bgi::replay::replay(r, begin, end, state, pages, [](const bgi::Page&) {});
             },
             [] { bgi::clear_page(pages[1]); }},
            kTurns);
        std::printf("%-36s %14lld %16.3f %16.3f\n", s.name.c_str(), writes,
                    writes > 0 ? static_cast<double>(m[0]) / writes : 0.0,
                    static_cast<double>(m[1]) / (bgi::kWidth * bgi::kHeight));
    }
}

}  // namespace

void add_scene(const std::string& name, std::function<void()> setup, std::function<void()> scene) {
    scenes.push_back({name, setup, scene});
    auto configure = [](benchmark::internal::Benchmark* b) {
        b->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
    };
    configure(benchmark::RegisterBenchmark((name + "/ours").c_str(), [=](benchmark::State& st) {
        setup();
        for (auto _ : st) whole_pass(scene);
    }));
    configure(benchmark::RegisterBenchmark((name + "/floor").c_str(), [=](benchmark::State& st) {
        setup();
        for (auto _ : st) empty_pass();
    }));
    configure(benchmark::RegisterBenchmark((name + "/sdl").c_str(), [=](benchmark::State& st) {
        auto r = std::make_shared<bgi::replay::Recording>();
        std::string error;
        bgi::replay::SdlReference sdl;
        if (!capture(setup, scene, *r, error) || !sdl.open(*r, error)) {
            st.SkipWithError(error.c_str());
            return;
        }
        const std::size_t end = r->shows.back() + 1;
        for (auto _ : st) sdl.draw(*r, 0, end, bgi::replay::State{});
    }));
}

int scene_main(int argc, char** argv) {
    // --window [NAME]: the window rates alone, of the scenes whose names
    // hold NAME.
    if (argc >= 2 && std::strcmp(argv[1], "--window") == 0) {
        if (argc > 3) {
            std::fprintf(stderr, "--window takes one scene name at most, not '%s' as well\n", argv[3]);
            return 2;
        }
        return window_rates(argc == 3 ? argv[2] : nullptr);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SceneReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The ratios come from the three timed in turns, in this one run: apart,
    // each would meet another load of the machine.
    std::printf("\n%-36s %10s %10s %10s %10s %9s\n", "scene (medians in turns, us)", "ours", "floor", "SDL",
                "ours/floor", "SDL/ours");
    for (const Scene& s : scenes) {
        if (!reporter.ran.count(s.name)) continue;
        bgi::replay::Recording r;
        std::string error;
        bgi::replay::SdlReference sdl;
        if (!capture(s.setup, s.scene, r, error) || !sdl.open(r, error)) {
            std::printf("%-36s %s\n", s.name.c_str(), error.c_str());
            continue;
        }
        const std::size_t end = r.shows.back() + 1;
        s.setup();
        const std::vector<long long> m = bgi::replay::time_in_turns(
            {[&] { whole_pass(s.scene); },
             [] { empty_pass(); },
             [&] { sdl.draw(r, 0, end, bgi::replay::State{}); }},
            kTurns);
        const double ours = m[0] / 1e3, floor = m[1] / 1e3, peer = m[2] / 1e3;
        std::printf("%-36s %10.1f %10.1f %10.1f %10.2f %9.2f\n", s.name.c_str(), ours, floor, peer,
                    floor > 0 ? ours / floor : 0.0, ours > 0 ? peer / ours : 0.0);
    }
    written_pixels(reporter.ran);
    return 0;
}
