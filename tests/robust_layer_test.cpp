// The layer's own faults, on the real programs: an output that cannot be
// made stops the run at once and one that fails later ends it with status
// 2; a display that cannot be opened ends the run at once with one line and
// status 2, never a hang.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run.h"

namespace {

const char* const kPrograms[] = {"bezier_edit", "bezier_mirror", "drag_overlap",
                                 "bspline_edit", "surface_view", "bezier_surface"};

// Outputs asked for that cannot be made at all stop the run at initwindow,
// before anything is drawn: one line naming the path, and status 2.
TEST(RobustLayer, AnOutputThatCannotBeMadeStopsTheRunAtInitwindow) {
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/file") << "not a folder\n";
    // A folder this process cannot write into, and why: one it may not
    // write, or for root, who may write anywhere, one of the kernel's.
    std::string locked, locked_reason;
    mkdir((dir + "/locked").c_str(), 0555);
    for (const std::string& d : {dir + "/locked", std::string("/sys")}) {
        const std::string probe = d + "/probe";
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            locked = d, locked_reason = std::strerror(errno);
            break;
        }
        close(fd);
        unlink(probe.c_str());
    }
    struct Case {
        std::string env, line;
    };
    std::vector<Case> cases = {
        {"BGI_SHOTS=" + dir + "/missing", "BGI_SHOTS: cannot write into " + dir + "/missing: No such file or directory\n"},
        {"BGI_SHOTS=" + dir + "/file", "BGI_SHOTS: cannot write into " + dir + "/file: Not a directory\n"},
        {"BGI_TRACE=" + dir + "/missing/trace", "BGI_TRACE: cannot write " + dir + "/missing/trace: No such file or directory\n"},
        {"BGI_TRACE=" + dir, "BGI_TRACE: cannot write " + dir + ": Is a directory\n"},
    };
    if (!locked.empty())
        cases.push_back({"BGI_SHOTS=" + locked, "BGI_SHOTS: cannot write into " + locked + ": " + locked_reason + "\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        RunResult r = run_program("bezier_edit", "down 300 300\npass\nshot a.png\n", {c.env});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out, "");
        // Nothing ran: a trace that could be made holds initwindow alone, and no picture came.
        EXPECT_EQ(r.trace, c.env.rfind("BGI_TRACE", 0) == 0 ? std::vector<std::string>{}
                                                            : std::vector<std::string>{"initwindow 800 600"});
        EXPECT_EQ(r.picture("a.png").width, 0);
    }
}

// An output that fails during the run is reported at once, the run goes on
// to its end, and the program ends with status 2 instead of 1: a shot into
// a folder that is not there, and, where /dev/full stands for a full disk,
// a shot and the trace written there.
TEST(RobustLayer, AnOutputThatFailsLaterIsReportedAndTheRunEndsWithStatus2) {
    const std::string dir = make_temp_dir();
    struct Case {
        std::string shot;
        std::vector<std::string> env;
        std::string line;
    };
    std::vector<Case> cases = {
        {dir + "/missing/a.png", {}, "BGI_SCRIPT: cannot write picture " + dir + "/missing/a.png: No such file or directory\n"},
    };
    if (access("/dev/full", W_OK) == 0) {
        cases.push_back({"/dev/full", {}, "BGI_SCRIPT: cannot write picture /dev/full: No space left on device\n"});
        cases.push_back({"a.png", {"BGI_TRACE=/dev/full"}, "BGI_TRACE: cannot write /dev/full: No space left on device\n"});
    }
    for (const Case& c : cases) {
        for (const char* name : kPrograms) {
            SCOPED_TRACE(std::string(name) + " " + c.line);
            RunResult r = run_program(name, "down 300 300\nmove 310 320\npass 4\nup 310 320\nshot " + c.shot +
                                                "\npass\nshot ok.png\n",
                                      c.env);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, c.line);
            // The run went on: the shot after the failure was written, and a
            // trace that works runs to the key that ended it.
            EXPECT_EQ(r.picture("ok.png").width, 800);
            if (c.env.empty()) {
                ASSERT_FALSE(r.trace.empty());
                EXPECT_EQ(r.trace.back(), "kbhit 1");
            }
        }
    }
}

// DISPLAY naming a display that is not there: SDL must not fall back to a
// driver that shows nothing (its offscreen one hung in the renderer).
TEST(RobustLayer, ADisplayThatDoesNotAnswerEndsTheRunWithOneLine) {
    struct Case { const char* display; const char* wayland; const char* named; };
    const Case cases[] = {{"DISPLAY=:4242", "WAYLAND_DISPLAY=", "the display :4242 (DISPLAY) does not answer"},
                          {"DISPLAY=", "WAYLAND_DISPLAY=nowhere-4242",
                           "the display nowhere-4242 (WAYLAND_DISPLAY) does not answer"}};
    alarm(60);  // a hang fails the test instead of stalling the suite
    const std::string suppressions = make_temp_dir() + "/lsan";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    for (const char* name : {"bgi_probe", "bezier_edit", "surface_view"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.display + " " + c.wayland);
            const std::string runtime = make_temp_dir();
            // libdbus, which SDL loads while it looks for a display, keeps a
            // buffer to the end; the sanitizer build must not count it as ours.
            RunResult r = run_program(name, "", {"BGI_SCRIPT=", c.display, c.wayland, "SDL_VIDEODRIVER=",
                                                 "XDG_RUNTIME_DIR=" + runtime, "BGI_TRACE=",
                                                 "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err.rfind(std::string(name) + ": cannot open a window: ", 0), 0u) << r.err;
            // The display asked for, and both ways to run without it.
            EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("BGI_SCRIPT"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("make run with DISPLAY unset"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
    alarm(0);
}

}  // namespace
