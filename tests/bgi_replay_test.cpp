// bgi-replay: a traced run's shown pages come back pixel for pixel, and its
// timing mode and its errors behave.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/run.h"

namespace {

struct Output {
    int status = -1;
    std::string text;  // stdout and stderr together
};

Output replay(const std::string& args) {
    Output o;
    std::FILE* p = popen((program_path("bgi-replay") + " " + args + " 2>&1").c_str(), "r");
    if (!p) return o;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.text.append(buf, n);
    const int status = pclose(p);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

std::string shot(const std::string& dir, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.png", n);
    return dir + name;
}

// Fill, outlines, rectangles, both pages and a changing view: every page the
// run showed must come back from its trace alone. bezier_surface leaves out
// the outline sides that a later cell draws again; turned so that some cells
// face away, with its edges off and on and its perspective on, it must still
// show what its traced fillpoly calls draw.
TEST(Replay, PagesEqualTheRunsOwnShots) {
    const char* const press_and_drag =
        "down 57 15\nup 57 15\npass\ndown 300 400\nmove 250 420\npass\nmove 150 470\nup 150 470\npass 2\n";
    const struct {
        const char* program;
        const char* script;
    } cases[] = {
        {"surface_view", press_and_drag},
        {"drag_overlap", press_and_drag},
        {"bezier_surface",
         "down 57 15\nup 57 15\ndown 85 15\nup 85 15\ndown 43 15\nup 43 15\ndown 300 300\nmove 200 330\n"
         "up 200 330\npass\ndown 71 15\nup 71 15\npass\ndown 85 15\nup 85 15\npass 2\n"},
    };
    for (const auto& [program, script] : cases) {
        SCOPED_TRACE(program);
        const std::string shots = make_temp_dir();
        RunResult run = run_program(program, script, {"BGI_SHOTS=" + shots});
        ASSERT_EQ(run.status, 1) << run.err;
        const std::string out = make_temp_dir();
        const Output o = replay(run.dir + "/trace --png " + out);
        ASSERT_EQ(o.status, 0) << o.text;
        EXPECT_NE(o.text.find("4 pages written"), std::string::npos) << o.text;
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            const Picture expected = read_png(shot(shots, n));
            ASSERT_GT(expected.width, 0);
            EXPECT_EQ(compare_pictures(expected, read_png(shot(out, n))), "");
        }
    }
}

TEST(Replay, TimesOnePassBesideTheFloorAndSdl) {
    RunResult run = run_program("surface_view", "down 57 15\npass 3\n");
    ASSERT_EQ(run.status, 1) << run.err;
    const Output o = replay(run.dir + "/trace --time 2 --repeat 3");
    ASSERT_EQ(o.status, 0) << o.text;
    // Fill on: 50 x 49 quads, the 4 952 tube edges with the 2 axes, the six
    // menu boxes and the mode, fill and edge markers.
    EXPECT_NE(o.text.find("pass 2 of 3: 4952 lines, 9 rectangles, 2450 polygons, 1 clears"), std::string::npos)
        << o.text;
    for (const char* row : {"floor (clear only)", "ours/floor", "SDL/ours"})
        EXPECT_NE(o.text.find(row), std::string::npos) << row << "\n" << o.text;
}

TEST(Replay, BadTracesAndPassesAreClearErrors) {
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/bad") << "initwindow 800 600\nline 1 2 3\n";
    std::ofstream(dir + "/word") << "setcolor red\n";
    std::ofstream(dir + "/good") << "clearviewport\nsetvisualpage 0\n";
    const struct {
        std::string args, message;
    } cases[] = {
        {dir + "/bad --png " + dir, dir + "/bad:2: 'line' takes 4 arguments"},
        {dir + "/word --png " + dir, dir + "/word:1: arguments must be integers"},
        {dir + "/good --time 2", "has 1 passes, no pass 2"},
        {dir + "/missing --png " + dir, "cannot read " + dir + "/missing"},
        {dir + "/good --png " + dir + "/no/such/dir", "cannot write " + dir + "/no/such/dir/000001.png"},
        {dir + "/good", "usage: bgi-replay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Output o = replay(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.text.find(c.message), std::string::npos) << o.text;
    }
}

}  // namespace
