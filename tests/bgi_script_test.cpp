// The automation interface, through the layer's own probe program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/run.h"

namespace {

using Lines = std::vector<std::string>;

RunResult probe(const std::string& script, const std::vector<std::string>& env = {}) {
    return run_program("bgi_probe", script, env);
}

TEST(Script, EventsReachHandlersBetweenPassesInOrder) {
    RunResult r = probe("down 100 100\nmove 120 130\npass\nup 120 130\ndblclick 5 5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "down 100 100\nmove 120 130\nup 120 130\ndblclick 5 5\n");
    Lines want = {
        "initwindow 800 600",
        "registermousehandler 513",
        "registermousehandler 512",
        "registermousehandler 514",
        "registermousehandler 515",
        "event 513 100 100",
        "event 512 120 130",
        "kbhit 0",
        "setactivepage 1",
        "clearviewport",
        "setcolor 15",
        "rectangle 0 0 799 599",
        "line 0 0 799 599",
        "setcolor 2",
        "setfillstyle 1 2",
        "fillpoly 4 95 95 105 95 105 105 95 105",
        "setcolor 4",
        "rectangle -104 -104 -96 -96",
        "setcolor 14",
        "line 117 130 123 130",
        "setvisualpage 1",
        "event 514 120 130",
        "event 515 5 5",
        "event key",
        "kbhit 1",
    };
    EXPECT_EQ(r.trace, want);
}

TEST(Script, PassCountsKeyAndClose) {
    // pass 3: the next two kbhit calls run nothing and return the key state.
    RunResult r = probe("pass 3\nmove 1 2\n");
    Lines kb;
    for (auto& l : r.trace)
        if (l.rfind("kbhit", 0) == 0 || l.rfind("event", 0) == 0) kb.push_back(l);
    EXPECT_EQ(kb, (Lines{"kbhit 0", "kbhit 0", "kbhit 0", "event 512 1 2", "event key", "kbhit 1"}));
    EXPECT_EQ(r.status, 1);

    // A key goes on carrying out lines up to the next pass; it is never consumed.
    r = probe("key\nmove 3 4\npass\nmove 5 6\n");
    EXPECT_EQ(r.out, "move 3 4\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.find("kbhit 1"), r.find("event 512 3 4") + 1);
    EXPECT_EQ(r.find("setactivepage 1"), -1);

    r = probe("pass\nclose\npass 5\n");
    EXPECT_TRUE(r.has_line("event close"));
    EXPECT_FALSE(r.has_line("event key"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.trace.back(), "kbhit 1");

    // An empty script ends at the first key test.
    r = probe("");
    EXPECT_EQ(r.trace.size(), 7u);
    EXPECT_EQ(r.trace[5], "event key");
}

TEST(Script, ShotWritesTheVisualPage) {
    // Before any pass page 0 is shown, black; after one, page 1 with the scene.
    RunResult r = probe("shot before.png\ndown 50 60\npass\nshot after.png\n");
    Picture before = r.picture("before.png"), after = r.picture("after.png");
    ASSERT_EQ(before.width, 800);
    ASSERT_EQ(before.height, 600);
    ASSERT_EQ(after.width, 800);
    EXPECT_EQ(before.at(0, 0), 0x000000u);
    EXPECT_EQ(after.at(0, 0), 0xFFFFFFu);      // frame
    EXPECT_EQ(after.at(799, 300), 0xFFFFFFu);  // frame, right edge
    EXPECT_EQ(after.at(50, 60), 0x00FF00u);    // press marker, filled
    EXPECT_EQ(after.at(45, 55), 0x00FF00u);    // its outline corner
    EXPECT_EQ(after.at(44, 55), 0x000000u);
}

TEST(Script, ShotsDirNumbersEveryShownPage) {
    std::string dir = make_temp_dir();
    RunResult r = probe("pass\ndown 10 10\npass\n", {"BGI_SHOTS=" + dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_png(dir + "/000001.png").width, 800);
    Picture second = read_png(dir + "/000002.png");
    ASSERT_EQ(second.width, 800);
    EXPECT_EQ(second.at(10, 10), 0x00FF00u);
    EXPECT_EQ(read_png(dir + "/000003.png").width, 0);
}

TEST(Script, LinesAreWordsCommentsAndCarriageReturns) {
    RunResult r = probe("# a comment\r\n\r\n   \t\n\tdown\t7   8 \r\n  # indented comment\nup 65535 0\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "down 7 8\nup 65535 0\n");
}

TEST(Script, MalformedLinesStopTheRunNamingFileAndLine) {
    const struct { std::string script; int line; std::string words; } cases[] = {
        {"pass\njump 1 2\n", 2, "unknown command 'jump'"},
        {"# c\n\ndown 1\n", 3, "'down' takes 2 coordinates"},
        {"move 1 2 3\n", 1, "'move' takes 2 coordinates"},
        {"up 65536 0\n", 1, "from 0 to 65535"},
        {"dblclick -1 4\n", 1, "from 0 to 65535"},
        {"down +1 4\n", 1, "from 0 to 65535"},
        {"down 0x10 4\n", 1, "from 0 to 65535"},
        {"pass 0\n", 1, "count of 'pass'"},
        {"pass 1 2\n", 1, "at most one count"},
        {"pass 99999999999\n", 1, "count of 'pass'"},
        {"key now\n", 1, "'key' takes no arguments"},
        {"close 1\n", 1, "'close' takes no arguments"},
        {"shot\n", 1, "'shot' takes one file name"},
        {"shot a b\n", 1, "'shot' takes one file name"},
        {"DOWN 1 2\n", 1, "unknown command 'DOWN'"},
        // What a message echoes is escaped and cut; a line has a bound.
        {"pass\n\x1b]0;owned\x07 1\n", 2, "unknown command '\\x1b]0;owned\\x07'\n"},
        {std::string(100, 'y') + "\n", 1, "unknown command '" + std::string(32, 'y') + "'...\n"},
        {"pass\n" + std::string(2 << 20, 'z') + "\n", 2, "a line longer than 1048576 bytes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 40));
        RunResult r = probe(c.script);
        EXPECT_EQ(r.status, 2);
        std::string prefix = r.dir + "/script:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        EXPECT_EQ(r.trace, (Lines{"initwindow 800 600"}));
        EXPECT_EQ(r.out, "");
    }
}

TEST(Script, UnreadableScript) {
    RunResult r = run_program("bgi_probe", "", {"BGI_SCRIPT=/nonexistent/script.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "/nonexistent/script.txt: cannot read script: No such file or directory\n");
    r = run_program("bgi_probe", "", {"BGI_SCRIPT=/tmp"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "/tmp: cannot read script: Is a directory\n");
}

// Pages 2 and 3 of BGI_SHOTS cannot be written (a folder holds each name):
// reported once, not once a page; the pages after them are still written,
// and the run ends with status 2, after the trace line of its last kbhit.
TEST(Script, ShotsThatCannotBeWrittenAreReportedOnceAndEndTheRunWithStatus2) {
    const std::string dir = make_temp_dir();
    for (const char* taken : {"/000002.png", "/000003.png"}) mkdir((dir + taken).c_str(), 0755);
    RunResult r = probe("pass 4\ndown 1 1\n", {"BGI_SHOTS=" + dir});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "down 1 1\n");
    EXPECT_EQ(r.err, "BGI_SHOTS: cannot write " + dir + "/000002.png: Is a directory\n");
    EXPECT_EQ(read_png(dir + "/000001.png").width, 800);
    EXPECT_EQ(read_png(dir + "/000004.png").width, 800);
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back(), "kbhit 1");
}

TEST(Script, NoDisplayAndNoScript) {
    // An empty BGI_SCRIPT counts as unset; without a display the run stops.
    RunResult r = run_program("bgi_probe", "", {"BGI_SCRIPT=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("BGI_SCRIPT"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
    EXPECT_EQ(r.trace, (Lines{"initwindow 800 600"}));
}

}  // namespace
