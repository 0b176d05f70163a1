// Every program of programs.json: its demo script still ends on the picture
// the README shows, and its first pass draws the menu boxes the list gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "programs.h"
#include "tests/support/run.h"

namespace {

using programs::Program;

class EachProgram : public ::testing::TestWithParam<Program> {};

TEST_P(EachProgram, DemoMatchesTheCommittedPicture) {
    const Program& p = GetParam();
    std::ifstream in(p.script);
    ASSERT_TRUE(in) << p.script;
    std::stringstream script;
    script << in.rdbuf();
    RunResult r = run_program(p.name, script.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(compare_pictures(read_png(p.picture), r.picture(std::string(p.name) + ".png")), "");
}

// The list's boxes are the ones the program draws: each outline in its
// colour, in the list's order, and no program without a menu draws one there.
TEST_P(EachProgram, FirstPassDrawsTheListedMenu) {
    const Program& p = GetParam();
    RunResult r = run_program(p.name, "pass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> pass = r.pass(1);
    std::vector<std::string> drawn;
    std::string colour;
    for (const std::string& line : pass) {
        if (line.rfind("setcolor ", 0) == 0) colour = line;
        // The boxes' row: outlines from y 10 to 20, the top-left corner's strip.
        int l, t, rr, b;
        if (std::sscanf(line.c_str(), "rectangle %d %d %d %d", &l, &t, &rr, &b) == 4 && t == 10 && b == 20)
            drawn.push_back(colour + " / " + line);
    }
    std::vector<std::string> listed;
    for (const programs::MenuBox& box : p.menu)
        listed.push_back("setcolor " + std::to_string(box.colour) + " / rectangle " + std::to_string(box.left) + " " +
                         std::to_string(box.top) + " " + std::to_string(box.right) + " " + std::to_string(box.bottom));
    EXPECT_EQ(drawn, listed);
}

INSTANTIATE_TEST_SUITE_P(Programs, EachProgram, ::testing::ValuesIn(programs::kAll),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
