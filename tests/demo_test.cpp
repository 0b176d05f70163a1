// Every program's demo script still ends on the picture the README shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run.h"

namespace {

// Both strings build file paths: folder sits under BGI_SOURCE_DIR, and program names the script
// and the picture.
struct Demo {
    const char* program;
    const char* folder;
};

class DemoPicture : public ::testing::TestWithParam<Demo> {};

TEST_P(DemoPicture, MatchesTheCommittedPicture) {
    const Demo& d = GetParam();
    const std::string base = std::string(BGI_SOURCE_DIR) + "/" + d.folder + "/demo/" + d.program;
    std::ifstream in(base + ".script");
    ASSERT_TRUE(in) << base << ".script";
    std::stringstream script;
    script << in.rdbuf();
    RunResult r = run_program(d.program, script.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // The script itself must save its picture under the program's name plus .png, because that is
    // the file looked up here.
    EXPECT_EQ(compare_pictures(read_png(base + ".png"), r.picture(std::string(d.program) + ".png")), "");
}

// The lambda names each case after its program, so a program can be listed only once, and its name
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, DemoPicture,
                         ::testing::Values(Demo{"bezier_edit", "beziercurve"}, Demo{"bezier_mirror", "beziercurve"},
                                           Demo{"drag_overlap", "overlap"}, Demo{"bspline_edit", "bspline"},
                                           Demo{"surface_view", "surface"}, Demo{"bezier_surface", "beziersurface"}),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
