// program_fuzzer.h - the in-process harness every program's fuzzer shares.
//
// Each input is decoded to mouse messages and passes (fuzz_input.h) and
// played straight into the program's handlers and scene, as the frame loop
// and the scripted layer would: handlers at once, a pass as active page,
// clear, scene, visual page. The program's state is put back to its start
// before every input. Besides the sanitizers' findings, a pass slower than
// 100 times an ordinary one (and at least FUZZ_PASS_FLOOR_MS, default 250)
// aborts the run. The worst pass seen is reported at exit.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bgi/graphics.h"
#include "fuzz/fuzz_input.h"

namespace fuzz {

// The program's menu comes from programs.json, by its name.
struct Program {
    const char* name;
    MouseHandler press, move, release;
    void (*scene)();
    void (*reset)();  // back to the state main starts the frame loop with
};

const Program& program();  // defined by each fuzzer

namespace detail {

inline double ordinary_ms = 0, worst_ms = 0, bound_ms = 0;
inline long long passes = 0;

inline double one_pass(const Program& p, int page) {
    auto start = std::chrono::steady_clock::now();
    setactivepage(page);
    clearviewport();
    p.scene();
    setvisualpage(page);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline void report() {
    std::fprintf(stderr, "%s: %lld passes, worst %.3f ms, ordinary %.3f ms (bound %.1f ms)\n", program().name,
                 passes, worst_ms, ordinary_ms, bound_ms);
}

}  // namespace detail

inline void initialize() {
    using namespace detail;
    // The B-spline editor prints every add; the fuzzer's own output is on stderr.
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1), ::close(null);
    const Program& p = program();
    if (!programs::find(p.name)) {
        std::fprintf(stderr, "%s: no program of that name in programs.json\n", p.name);
        std::abort();
    }
    p.reset();
    // An ordinary pass: the best of a few of the starting scene.
    ordinary_ms = 1e9;
    for (int i = 0; i < 8; ++i) {
        double t = one_pass(p, i % 2);
        if (t < ordinary_ms) ordinary_ms = t;
    }
    const char* floor_env = std::getenv("FUZZ_PASS_FLOOR_MS");
    const double floor = floor_env ? std::atof(floor_env) : 250.0;
    bound_ms = 100 * ordinary_ms > floor ? 100 * ordinary_ms : floor;
    std::atexit(report);
}

inline void run(const std::uint8_t* data, std::size_t size) {
    using namespace detail;
    const Program& p = program();
    p.reset();
    int page = 0;
    for (const Step& s : decode(data, size, programs::find(p.name)->menu)) {
        if (s.kind == Step::Mouse) {
            MouseHandler h = s.code == WM_LBUTTONDOWN ? p.press : s.code == WM_MOUSEMOVE ? p.move : s.code == WM_LBUTTONUP ? p.release : nullptr;
            if (h) h(s.x, s.y);  // no program listens for double-clicks
            continue;
        }
        for (int n = 0; n < s.passes; ++n) {
            page = 1 - page;
            double t = one_pass(p, page);
            ++passes;
            if (t > worst_ms) worst_ms = t;
            if (t > bound_ms) {
                std::fprintf(stderr, "%s: a pass took %.1f ms, past the bound of %.1f ms (ordinary %.3f ms)\n",
                             p.name, t, bound_ms, ordinary_ms);
                std::abort();
            }
        }
    }
}

}  // namespace fuzz

#define FUZZ_PROGRAM_ENTRY_POINTS                                                       \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                \
        fuzz::initialize();                                                             \
        return 0;                                                                       \
    }                                                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        fuzz::run(data, size);                                                          \
        return 0;                                                                       \
    }
