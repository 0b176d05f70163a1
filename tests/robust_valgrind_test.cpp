// Each program's demo script under valgrind memcheck: no memory error and no
// definite leak. Skipped, saying so, when valgrind is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/robust.h"
#include "tests/support/run.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RobustValgrind, DemoScriptsRunCleanUnderMemcheck) {
#ifdef BGI_SANITIZED
    GTEST_SKIP() << "valgrind does not run sanitizer builds; checked in the plain build";
#endif
    if (std::system("valgrind --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "valgrind is not installed (cmake/install-deps.sh installs it)";
    for (const robust::Program& p : robust::programs()) {
        SCOPED_TRACE(p.name);
        const std::string dir = make_temp_dir();
        // The demo writes its picture; the run goes in its own directory.
        const std::string command =
            "cd " + dir + " && env -u DISPLAY -u WAYLAND_DISPLAY BGI_SCRIPT=" + robust::demo_path(p) +
            " BGI_TRACE=trace valgrind -q --error-exitcode=99 --leak-check=full"
            " --show-leak-kinds=definite --errors-for-leak-kinds=definite " +
            program_path(p.name) + " >out 2>err";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << slurp(dir + "/err");
        EXPECT_EQ(slurp(dir + "/err"), "");
        EXPECT_EQ(read_png(dir + "/" + p.name + ".png").width, 800);
    }
}

}  // namespace
