#include "bench/scene_bench.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/replay/recording.h"
#include "bgi/replay/sdl_reference.h"
#include "bgi/trace.h"

namespace {

void whole_pass(const std::function<void()>& scene) {
    kbhit();
    setactivepage(1);
    clearviewport();
    scene();
    setvisualpage(1);
}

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
    std::ifstream in(path);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    bgi::replay::read_trace(in, path, out, error) && !out.shows.empty();
    unlink(path);
    if (!ok && error.empty()) error = "the traced pass failed";
    return ok;
}

struct Medians {
    double ours = 0, floor = 0, sdl = 0;
};
std::vector<std::string> order;
std::map<std::string, Medians> medians;

// The console report, keeping each median for the closing table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name;
            const auto slash = name.rfind('/');
            const std::string scene = name.substr(0, slash), kind = name.substr(slash + 1);
            if (!medians.count(scene)) order.push_back(scene);
            Medians& m = medians[scene];
            const double ns = run.GetAdjustedRealTime();
            (kind == "ours" ? m.ours : kind == "floor" ? m.floor : m.sdl) = ns;
        }
    }
};

}  // namespace

void add_scene(const std::string& name, std::function<void()> setup, std::function<void()> scene) {
    auto configure = [](benchmark::internal::Benchmark* b) {
        b->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
    };
    configure(benchmark::RegisterBenchmark((name + "/ours").c_str(), [=](benchmark::State& st) {
        setup();
        for (auto _ : st) whole_pass(scene);
    }));
    configure(benchmark::RegisterBenchmark((name + "/floor").c_str(), [=](benchmark::State& st) {
        setup();
        for (auto _ : st) {
            setactivepage(1);
            clearviewport();
        }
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-36s %10s %10s %10s %10s %9s\n", "scene (medians, us)", "ours", "floor", "SDL",
                "ours/floor", "SDL/ours");
    for (const std::string& s : order) {
        const Medians& m = medians[s];
        std::printf("%-36s %10.1f %10.1f %10.1f %10.2f %9.2f\n", s.c_str(), m.ours, m.floor, m.sdl,
                    m.floor > 0 ? m.ours / m.floor : 0.0, m.ours > 0 ? m.sdl / m.ours : 0.0);
    }
    return 0;
}
