// The layer's own faults, on the real programs: outputs that cannot be
// written are reported and the run goes on; a display that cannot be opened
// ends the run at once with one line and status 2, never a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run.h"

namespace {

const char* const kPrograms[] = {"bezier_edit", "bezier_mirror", "drag_overlap",
                                 "bspline_edit", "surface_view", "bezier_surface"};

// A directory cannot be opened as a file: the same fault reached another way
// than through a missing folder.
TEST(RobustLayer, OutputsThatCannotBeWrittenLeaveTheRunGoing) {
    for (const char* name : kPrograms) {
        SCOPED_TRACE(name);
        const std::string dir = make_temp_dir();
        RunResult r = run_program(name, "down 300 300\nmove 310 320\npass 4\nup 310 320\nshot " + dir +
                                            "\npass\nshot ok.png\n",
                                  {"BGI_TRACE=" + dir, "BGI_SHOTS=" + dir + "/missing"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "BGI_TRACE: cannot write " + dir + ": Is a directory\n"
                         "BGI_SHOTS: cannot write " + dir + "/missing/000001.png: No such file or directory\n"
                         "BGI_SCRIPT: cannot write picture " + dir + ": Is a directory\n");
        // The shot after the failed one is still written: the run went on.
        EXPECT_EQ(r.picture("ok.png").width, 800);
    }
}

// DISPLAY naming a display that is not there: SDL must not fall back to a
// driver that shows nothing (its offscreen one hung in the renderer).
TEST(RobustLayer, ADisplayThatDoesNotAnswerEndsTheRunWithOneLine) {
    struct Case { const char* display; const char* wayland; };
    const Case cases[] = {{"DISPLAY=:4242", "WAYLAND_DISPLAY="}, {"DISPLAY=", "WAYLAND_DISPLAY=nowhere-4242"}};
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
            EXPECT_NE(r.err.find("BGI_SCRIPT"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
    alarm(0);
}

}  // namespace
