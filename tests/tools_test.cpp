// The commands around the programs: `make run` with a name that is not one
// of the six, and a benchmark's window mode with a scene it does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run.h"

namespace {

const char* const kPrograms[] = {"bezier_edit",  "bezier_mirror", "drag_overlap",
                                 "bspline_edit", "surface_view",  "bezier_surface"};

// The real Makefile of the source tree, on a build folder that does not
// exist: a refused name must leave it so (nothing installed, configured or
// built). bgi_probe is built in every build folder, and is still no program
// to run; the script refuses it as well when called on its own.
TEST(MakeRun, ANameNotOfTheSixIsRefusedBeforeAnythingIsBuilt) {
    const std::string source = BGI_SOURCE_DIR;
    const std::string build = make_temp_dir() + "/build";
    // Not the jobserver of a make that runs this suite.
    const std::string make = "cd '" + source + "' && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make BUILD='" + build + "' ";
    const struct {
        std::string command, name;
    } cases[] = {
        {make + "run P=nosuch", "nosuch"},
        {make + "run P=bgi_probe", "bgi_probe"},
        {make + "run P=", ""},
        {"sh '" + source + "/cmake/run.sh' '" + program_path("..") + "' bgi_probe", "bgi_probe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const RunResult r = run_command(c.command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("no program named '" + c.name + "'\n", 0), 0u) << r.err;
        for (const char* program : kPrograms) EXPECT_NE(r.err.find(program), std::string::npos) << program;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(std::filesystem::exists(build));
    }
}

#ifdef BGI_BENCH_BUILT
// A scene name is looked up before the display, so that a wrong one is told
// on a machine with no display too (these runs have none).
TEST(BenchWindow, AnUnknownSceneIsNamedWithTheScenesEvenWithoutADisplay) {
    const struct {
        const char* bench;
        const char* args;
        std::string message;
    } cases[] = {
        {"bench_surface", "--window nosuch", "no scene's name holds 'nosuch'; the scenes are:\n"},
        {"bench_surface", "--window nosuch", "\n  surface_view/fill_edges\n"},
        {"bench_beziercurve", "--window nosuch", "\n  bezier_edit/"},
        {"bench_overlap", "--window nosuch", "\n  drag_overlap/"},
        {"bench_bspline", "--window nosuch", "\n  bspline_edit/"},
        {"bench_beziersurface", "--window nosuch", "\n  bezier_surface/"},
        {"bench_surface", "--window fill", "--window needs a display"},
        {"bench_surface", "--window", "--window needs a display"},
        {"bench_surface", "--window fill turned", "--window takes one scene name at most, not 'turned' as well"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bench) + " " + c.args);
        const RunResult r = run_command("env -u DISPLAY -u WAYLAND_DISPLAY " + program_path(c.bench) + " " + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}
#endif

}  // namespace
