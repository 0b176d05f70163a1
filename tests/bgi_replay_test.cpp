// bgi-replay: a traced run's shown pages come back pixel for pixel, its
// timing mode reports the pass, and its command line and errors behave.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bgi/files/png_writer.h"
#include "bgi/raster/colour.h"
#include "tests/support/run.h"

namespace {

RunResult replay(const std::string& args) { return run_command(program_path("bgi-replay") + " " + args); }

// The n-th picture of a folder, by the name the layer gives it.
std::string shot(const std::string& dir, int n) { return bgi::shot_path(dir, n); }

// Fill, outlines, rectangles, both pages and a changing view: every page the
// run showed must come back from its trace alone: bezier_surface too, turned
// so that some cells face away, with its edges off and on and its
// perspective on.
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
        // The folder is made, parents and all; the option may come first.
        const std::string out = make_temp_dir() + "/new/pages";
        const RunResult o = replay("--png " + out + " " + run.dir + "/trace");
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find("4 pages written"), std::string::npos) << o.out;
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            const Picture expected = read_png(shot(shots, n));
            ASSERT_GT(expected.width, 0);
            EXPECT_EQ(compare_pictures(expected, read_png(shot(out, n))), "");
        }
    }
}

// The options in the order of the usage, before the trace and with '=':
// each is the same command.
TEST(Replay, TimesOnePassBesideTheFloorAndSdlWithOptionsInAnyOrder) {
    RunResult run = run_program("surface_view", "down 57 15\npass 3\n");
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string trace = run.dir + "/trace";
    for (const std::string& args : {trace + " --time 2 --repeat 3", "--time 2 --repeat 3 " + trace,
                                    "--repeat=3 " + trace + " --time=2"}) {
        SCOPED_TRACE(args);
        const RunResult o = replay(args);
        ASSERT_EQ(o.status, 0) << o.err;
        // Fill on: 50 x 49 quads, the 4 952 tube edges with the 2 axes, the
        // six menu boxes and the mode, fill and edge markers.
        EXPECT_NE(o.out.find("pass 2 of 3: clearviewport 1, line 4952, rectangle 9, fillpoly 2450\n"), std::string::npos)
            << o.out;
        EXPECT_NE(o.out.find("over 3 repetitions:"), std::string::npos) << o.out;
        for (const char* row : {"floor (clear only)", "ours/floor", "SDL/ours"})
            EXPECT_NE(o.out.find(row), std::string::npos) << row << "\n" << o.out;
    }
}

// A pixel or a pass that is not there, or no number: the one line alone,
// nothing on standard output.
TEST(Replay, PixelAndPassNumbersOffTheRangeOrMalformedAreOneLine) {
    const std::string dir = make_temp_dir(), good = dir + "/good";
    std::ofstream(good) << "clearviewport\nsetvisualpage 0\n";
    const struct {
        std::string args, line;
    } cases[] = {
        {"--pixel 800,0", "--pixel 800,0 is off the page: X goes from 0 to 799, Y from 0 to 599"},
        {"--pixel 0,600", "--pixel 0,600 is off the page: X goes from 0 to 799, Y from 0 to 599"},
        {"--pixel 0,99999999999999999999",
         "--pixel 0,99999999999999999999 is off the page: X goes from 0 to 799, Y from 0 to 599"},
        {"--pixel=-1,5", "--pixel takes X,Y, two whole numbers, not '-1,5'"},
        {"--pixel 1", "--pixel takes X,Y, two whole numbers, not '1'"},
        {"--pixel 1,2,3", "--pixel takes X,Y, two whole numbers, not '1,2,3'"},
        {"--pixel ,2", "--pixel takes X,Y, two whole numbers, not ',2'"},
        {"--pixel 1.5,2", "--pixel takes X,Y, two whole numbers, not '1.5,2'"},
        {"--pixel 1,2 --pass 0", "--pass takes a pass number from 1, or 'last', not '0'"},
        {"--pixel 1,2 --pass first", "--pass takes a pass number from 1, or 'last', not 'first'"},
        {"--pixel 1,2 --pass 99999999999999999999",
         "--pass takes a pass number from 1, or 'last', not '99999999999999999999'"},
        {"--pixel 1,1 --pass 2", good + " has 1 pass, no pass 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult o = replay(good + " " + c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "bgi-replay: " + c.line + "\n");
    }
}

// What the first line of a pixel's history says of the lines after it.
const std::string columns = ", each: k, trace line, call, (colours by name), colour before -> after\n";

// drag_overlap at rest, the green rectangle in front of the blue
// quadrilateral: the history of a pixel of both, under a line that names
// the columns, one line a write with the call's k, its trace line and the
// colours by the palette's names and by RGB; the overdraw pictures count
// the same calls.
TEST(Replay, PixelHistoryAndOverdrawOfAPass) {
    RunResult run = run_program("drag_overlap", "pass 2\n");
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string trace = run.dir + "/trace";
    int last = -1;  // the index of the last pass's setactivepage
    for (std::size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i].rfind("setactivepage ", 0) == 0) last = static_cast<int>(i);
    ASSERT_GT(last, 0);
    // Trace lines from 1: the pass's clear follows its setactivepage.
    const std::string clear = std::to_string(last + 2), green = std::to_string(last + 5),
                      blue = std::to_string(last + 8), front = std::to_string(last + 11);
    const RunResult o = replay(trace + " --pixel 400,300");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "pixel 400,300 of page 0 in pass 2 of 2 (4 drawing calls): found #000000 (BLACK), 4 writes" + columns +
              "1 " + clear + " clearviewport (BLACK -> BLACK) #000000 -> #000000\n"
              "2 " + green + " fillpoly 4 400 200 700 200 700 400 400 400 (its outline) (BLACK -> GREEN)"
              " #000000 -> #00ff00\n"
              "3 " + blue + " fillpoly 4 200 200 500 250 500 450 200 500 (its fill) (GREEN -> BLUE)"
              " #00ff00 -> #0000ff\n"
              "4 " + front + " fillpoly 4 400 200 700 200 700 400 400 400 (its outline) (BLUE -> GREEN)"
              " #0000ff -> #00ff00\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(replay(trace + " --pixel 400,300 --pass last").out, o.out);
    EXPECT_EQ(replay(trace + " --pixel 400,300 --pass 2").out, o.out);
    const RunResult first = replay("--pass=1 --pixel=100,100 " + trace);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.substr(0, first.out.find('\n') + 1),
              "pixel 100,100 of page 1 in pass 1 of 2 (4 drawing calls): found #000000 (BLACK), 1 write" + columns);

    const std::string heat = make_temp_dir() + "/heat";
    const RunResult h = replay(trace + " --overdraw " + heat);
    ASSERT_EQ(h.status, 0) << h.err;
    // The clear's 800 x 600, the rectangle's 301 x 201 twice, the
    // quadrilateral's 75 000 of area and its outline.
    const std::string written = std::to_string(800 * 600 + 2 * 301 * 201 + 75501);
    EXPECT_NE(h.out.find("pass 2: " + written + " pixels written, at most 4 calls on one pixel\n"), std::string::npos)
        << h.out;
    EXPECT_NE(h.out.find("2 pictures written to " + heat + "; the scale, calls a pixel: 0 #000000 1 #1a237e "),
              std::string::npos)
        << h.out;
    const Picture p = read_png(shot(heat, 2));
    EXPECT_PIXEL(p, 100, 100, 0x1A237Eu);  // the clear alone
    EXPECT_PIXEL(p, 300, 300, 0x1E88E5u);  // the clear and the quadrilateral
    EXPECT_PIXEL(p, 450, 300, 0x43A047u);  // the clear, the rectangle twice, the quadrilateral
}

// Every count of one in the report reads in the singular.
TEST(Replay, ReportsOneOfEachInTheSingular) {
    const std::string dir = make_temp_dir();
    // The polygon's count says three corners; its line holds two.
    std::ofstream(dir + "/one") << "setactivepage 1\nclearviewport\nline 1 1 5 5\nrectangle 1 1 9 9\n"
                                   "fillpoly 3 1 1 5 5\nsetvisualpage 1\n";
    const RunResult timed = replay(dir + "/one --time 1 --repeat 1");
    ASSERT_EQ(timed.status, 0) << timed.err;
    EXPECT_NE(timed.out.find("pass 1 of 1: clearviewport 1, line 1, rectangle 1, fillpoly 1\n"), std::string::npos)
        << timed.out;
    EXPECT_NE(timed.out.find("over 1 repetition:"), std::string::npos) << timed.out;
    EXPECT_EQ(timed.err, "bgi-replay: 1 polygon was traced with only its first corners\n");

    const RunResult pictures = replay(dir + "/one --png " + dir);
    ASSERT_EQ(pictures.status, 0) << pictures.err;
    EXPECT_EQ(pictures.out, "1 page written to " + dir + "\n");
}

TEST(Replay, HelpPrintsTheUsageOnStandardOutput) {
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const RunResult o = replay(flag);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out.rfind("usage: bgi-replay TRACE --png DIR", 0), 0u) << o.out;
        EXPECT_NE(o.out.find("--time PASS [--repeat N]"), std::string::npos) << o.out;
        EXPECT_EQ(o.err, "");
    }
}

// A wrong command line: status 2, one line saying what is wrong, then the
// usage, and nothing done.
TEST(Replay, EachUsageErrorSaysWhatIsWrongBeforeTheUsage) {
    const std::string dir = make_temp_dir();
    const std::string good = dir + "/good", out = dir + "/out";
    std::ofstream(good) << "clearviewport\nsetvisualpage 0\n";
    const struct {
        std::string args, line;
    } cases[] = {
        {good + " --png " + out + " --bogus", "unknown option '--bogus'"},
        {good + " --png", "--png needs a folder"},
        {good + " --png=", "--png needs a folder"},
        {good + " --time --repeat 3", "--time needs a pass number"},
        {good + " --time 0", "--time takes a pass number from 1, or 'last', not '0'"},
        {good + " --time first", "--time takes a pass number from 1, or 'last', not 'first'"},
        {good + " " + dir + "/other --png " + out, "one trace file only, not both '" + good + "' and '" + dir + "/other'"},
        {"--time 1", "no trace file given"},
        {good + " --png " + out + " --time 1", "--png and --time do not go together"},
        {good, "nothing to do: give --png DIR, --time PASS, --pixel X,Y, --overdraw DIR or --diff TRACE"},
        {good + " --png " + out + " --pass 1", "--pass goes with --pixel or --diff only"},
        {good + " --pixel 1,2 --overdraw " + out, "--pixel and --overdraw do not go together"},
        {good + " --overdraw", "--overdraw needs a folder"},
        {good + " --time 1 --repeat 0", "--repeat takes a count from 1 to 1000000, not '0'"},
        {good + " --time 1 --repeat 1000001", "--repeat takes a count from 1 to 1000000, not '1000001'"},
        {good + " --time 1 --repeat x", "--repeat takes a count from 1 to 1000000, not 'x'"},
        {good + " --png " + out + " --repeat 3", "--repeat needs --time PASS: it counts the repetitions of the timed pass"},
        {good + " --repeat 5", "--repeat needs --time PASS: it counts the repetitions of the timed pass"},
        // An option given twice, as a second trace is: neither is taken.
        {good + " --png " + out + " --png=" + dir + "/other", "one --png only, not both '" + out + "' and '" + dir + "/other'"},
        {good + " --overdraw " + out + " --overdraw " + out, "one --overdraw only, not both '" + out + "' and '" + out + "'"},
        {good + " --time 1 --time=last", "one --time only, not both '1' and 'last'"},
        {good + " --time 1 --repeat 3 --repeat 4", "one --repeat only, not both '3' and '4'"},
        {good + " --pixel 1,2 --pixel 3,4", "one --pixel only, not both '1,2' and '3,4'"},
        {good + " --pixel 1,2 --pass last --pass 1", "one --pass only, not both 'last' and '1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult o = replay(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        const std::size_t first_end = o.err.find('\n');
        EXPECT_EQ(o.err.substr(0, first_end), "bgi-replay: " + c.line);
        EXPECT_EQ(o.err.compare(first_end + 1, 18, "usage: bgi-replay "), 0) << o.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A trace or a folder that cannot be used: status 2 and one line, without
// the usage (the command was right).
TEST(Replay, BadTracesPassesAndFoldersAreClearErrors) {
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/bad") << "initwindow 800 600\nline 1 2 3\n";
    std::ofstream(dir + "/word") << "setcolor red\n";
    std::ofstream(dir + "/bare") << "setcolor\n";
    std::ofstream(dir + "/good") << "clearviewport\nsetvisualpage 0\n";
    std::ofstream(dir + "/blank") << "initwindow 800 600\nkbhit 1\n";
    std::ofstream(dir + "/empty");
    const struct {
        std::string args, message;
    } cases[] = {
        // A trace that shows no page, and so has no pass: said alike by each.
        {dir + "/empty --png " + dir + "/pages", dir + "/empty shows no page, so it has no pass to draw\n"},
        {dir + "/empty --overdraw " + dir + "/heat", dir + "/empty shows no page, so it has no pass to count\n"},
        {dir + "/empty --pixel 1,1", dir + "/empty shows no page, so it has no pass to look into\n"},
        {dir + "/empty --time 1", dir + "/empty shows no page, so it has no pass to time\n"},
        {dir + "/blank --png " + dir + "/pages", dir + "/blank shows no page, so it has no pass to draw\n"},
        {dir + "/bad --png " + dir, dir + "/bad:2: 'line' takes 4 arguments"},
        {dir + "/word --png " + dir, dir + "/word:1: arguments must be integers"},
        {dir + "/bare --png " + dir, dir + "/bare:1: 'setcolor' takes 1 argument\n"},
        {dir + "/good --time 2", dir + "/good has 1 pass, no pass 2\n"},
        {dir + "/blank --time last", dir + "/blank shows no page, so it has no pass to time\n"},
        {dir + "/blank --pixel 1,1", dir + "/blank shows no page, so it has no pass to look into\n"},
        {dir + "/good --overdraw " + dir + "/good/heat", "cannot make folder " + dir + "/good/heat: Not a directory"},
        {dir + "/missing --png " + dir, "cannot read " + dir + "/missing"},
        {dir + "/good --png " + dir + "/good/pages", "cannot make folder " + dir + "/good/pages: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult o = replay(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("usage:"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/pages"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/heat"));
}

// A pass that draws on page 0 and shows page 1: the history and the
// overdraw are of the page it drew on, and each says so; its shown page
// holds none of it. A colour the palette does not have is named by its RGB.
TEST(Replay, APassThatShowsAnotherPageSaysWhichPageItsAnswerIs) {
    const std::string dir = make_temp_dir(), trace = dir + "/t";
    std::ofstream(trace) << "setactivepage 1\nclearviewport\nsetvisualpage 1\n"
                            "setactivepage 0\nsetcolor 4\nline 0 0 799 599\nsetcolor " << COLOR(10, 200, 30)
                         << "\nline 0 599 799 0\nsetvisualpage 1\n";
    const std::string said = "bgi-replay: pass 2 draws on page 0 and shows page 1: ";
    const struct {
        std::string args, out, err;
    } cases[] = {
        {"--pixel 0,0", "pixel 0,0 of page 0 in pass 2 of 2 (2 drawing calls): found #000000 (BLACK), 1 write" +
                            columns + "1 6 line 0 0 799 599 (BLACK -> RED) #000000 -> #ff0000\n",
         said + "the history is of page 0, not of the page shown\n"},
        {"--pixel 0,599 --pass last",
         "pixel 0,599 of page 0 in pass 2 of 2 (2 drawing calls): found #000000 (BLACK), 1 write" + columns +
             "2 8 line 0 599 799 0 (BLACK -> RGB 10, 200, 30) #000000 -> #0ac81e\n",
         said + "the history is of page 0, not of the page shown\n"},
        {"--pixel 0,0 --pass 1",
         "pixel 0,0 of page 1 in pass 1 of 2 (1 drawing call): found #000000 (BLACK), 1 write" + columns +
             "1 2 clearviewport (BLACK -> BLACK) #000000 -> #000000\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult o = replay(trace + " " + c.args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, c.err);
    }
    const RunResult heat = replay(trace + " --overdraw " + dir + "/heat");
    EXPECT_EQ(heat.status, 0);
    EXPECT_EQ(heat.err, said + "its overdraw is of page 0, not of the page shown\n");
    EXPECT_PIXEL(read_png(shot(dir + "/heat", 2)), 0, 0, 0x1A237Eu);  // one call: dark blue
    const RunResult shown = replay(trace + " --png " + dir + "/pages");
    EXPECT_EQ(shown.status, 0);
    EXPECT_PIXEL(read_png(shot(dir + "/pages", 2)), 0, 0, 0x000000u);
}

// Hostile traces, each written here: every one ends with its stated line
// and status, never a crash, an abort or a sanitizer's report (which would
// add to stderr), and a trace that cannot be read is never a success.
TEST(Replay, HostileTracesGiveTheirMessageAndStatus) {
    const std::string dir = make_temp_dir(), out = dir + "/out";
    const std::string extremes =
        "rectangle -2147483648 -2147483648 2147483647 2147483647\n"
        "line -2147483648 -2147483648 2147483647 2147483647\nline 2147483647 -2147483648 -2147483648 2147483647\n"
        "fillpoly 3 -2147483648 -2147483648 2147483647 0 0 2147483647\n"
        "rectangle 2147483647 2147483647 -2147483648 -2147483648\nsetvisualpage 0\n";
    const std::string truncated = "1 polygon was traced with only its first corners\n";
    const std::string script = " starts a line of the script language, which a program reads through BGI_SCRIPT;"
                               " bgi-replay reads the trace a run writes through BGI_TRACE\n";
    const struct {
        const char* name;
        std::string text;
        std::string args;  // after the trace
        int status;
        std::string err;   // after "bgi-replay: "; "" for none
    } cases[] = {
        {"count past int's half", "fillpoly 1073741824 0 0 799 0 400 599\nsetvisualpage 0\n", "--png " + out, 0, truncated},
        {"count past int's half, timed", "fillpoly 1073741824 0 0 799 0 400 599\nsetvisualpage 0\n", "--time 1 --repeat 2",
         0, truncated},
        {"count at int's top", "fillpoly 2147483647 0 0 799 0 400 599\nsetvisualpage 0\n", "--time 1 --repeat 2", 0,
         truncated},
        {"count at int's bottom", "fillpoly -2147483648 0 0 799 0 400 599\nsetvisualpage 0\n", "--png " + out, 0, ""},
        {"extreme shapes", extremes, "--png " + out, 0, ""},
        {"extreme shapes, timed", extremes, "--time 1 --repeat 2", 0, ""},
        {"past int", "setcolor 2147483648\n", "--png " + out, 2,
         "T:1: arguments must be integers from -2147483648 to 2147483647, not '2147483648'\n"},
        {"escape sequences", "setcolor 4\n\x1b]0;owned\x07\x1b[31m 1\n", "--png " + out, 2,
         "T:2: unknown call '\\x1b]0;owned\\x07\\x1b[31m'\n"},
        {"a NUL", std::string("line 1 2 3 4\nab\0cd 1\n", 21), "--png " + out, 2, "T:2: unknown call 'ab\\0cd'\n"},
        {"not UTF-8, and a C1 control", "setcolor 1\nsetcolor \xff\xc2\x9b" "2J\n", "--png " + out, 2,
         "T:2: arguments must be integers from -2147483648 to 2147483647, not '\\xff\\xc2\\x9b2J'\n"},
        {"UTF-8 shown as it is", "\xc3\xa7izgi 1\n", "--png " + out, 2, "T:1: unknown call '\xc3\xa7izgi'\n"},
        {"a long word", std::string(100000, 'x') + "\n", "--png " + out, 2,
         "T:1: unknown call '" + std::string(32, 'x') + "'...\n"},
        {"a line past the bound", "setcolor 1\n" + std::string(2 << 20, '7') + "\n", "--png " + out, 2,
         "T:2: a line longer than 1048576 bytes\n"},
        // A script given in place of a trace is named as one, with what reads it.
        {"a script", "down 300 300\npass\n", "--png " + out, 2, "T:1: this looks like a script, not a trace: 'down'" + script},
        {"a script's comment", "# a demo\nkey\n", "--time 1", 2, "T:1: this looks like a script, not a trace: '#'" + script},
        {"a script command among calls", "setcolor 1\nshot a.png\n", "--png " + out, 2,
         "T:2: this looks like a script, not a trace: 'shot'" + script},
        {"a word like a command", "passes 2\n", "--png " + out, 2, "T:1: unknown call 'passes'\n"},
        // The last line without its end (a trace cut while written): said,
        // and not read, whether it is cut mid-call or mid-word.
        {"a cut last line", "setcolor 4\nline 0 0 799 599\nsetvisualpage 0\nline 0 0 7", "--png " + out, 0,
         "T:4: the last line has no line end; the trace may have been cut, so that line is not read\n"},
        {"a cut last word", "setcolor 4\nsetvisualpage 0\nsetvisu", "--pixel 0,0", 0,
         "T:3: the last line has no line end; the trace may have been cut, so that line is not read\n"},
        {"a cut polygon", "setvisualpage 0\nfillpoly 3 1 1 5", "--time 1 --repeat 1", 0,
         "T:2: the last line has no line end; the trace may have been cut, so that line is not read\n"},
        {"a CR alone", "setcolor 1\rline 1 2 3 4\n", "--png " + out, 2,
         "T:1: arguments must be integers from -2147483648 to 2147483647, not '1\\x0dline'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir + "/T", std::ios::binary) << c.text;
        const RunResult o = run_command("cd '" + dir + "' && " + program_path("bgi-replay") + " T " + c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, c.err.empty() ? "" : "bgi-replay: " + c.err);
    }
    // Files that are no trace: the reason, with status 2.
    const struct {
        std::string path, err;
    } files[] = {
        {dir, "cannot read " + dir + ": Is a directory\n"},
        {"/dev/zero", "/dev/zero:1: a line longer than 1048576 bytes\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        const RunResult o = replay(f.path + " --png " + out);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "bgi-replay: " + f.err);
        EXPECT_EQ(o.out, "");
    }
}

// The polygon whose count is past int's half draws the corners it has, and
// a trace mailed from another system (CRLF) or indented reads as it was.
TEST(Replay, HugeCountsCrlfAndIndentedLinesDrawWhatTheySay) {
    const std::string dir = make_temp_dir();
    const struct {
        const char* name;
        std::string text;
        int x, y;
        std::uint32_t rgb;
    } cases[] = {
        {"huge count", "fillpoly 1073741824 0 0 799 0 400 599\nsetvisualpage 0\n", 400, 100, 0xFFFFFF},
        {"huge count, outside", "fillpoly 1073741824 0 0 799 0 400 599\nsetvisualpage 0\n", 100, 500, 0x000000},
        {"CRLF", "setcolor 4\r\nline 0 0 799 599\r\nsetvisualpage 0\r\n", 0, 0, 0xFF0000},
        {"indented", "  setcolor 4\n\tline 0 0 799 599\n setvisualpage 0\n", 799, 599, 0xFF0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = make_temp_dir();
        std::ofstream(dir + "/t", std::ios::binary) << c.text;
        const RunResult o = replay(dir + "/t --png " + out);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, "1 page written to " + out + "\n");
        EXPECT_PIXEL(read_png(shot(out, 1)), c.x, c.y, c.rgb);
    }
}

#ifndef BGI_SANITIZED
// The memory used up while reading (an endless trace under a limit) is an
// error naming the file, not a success with what was read. The sanitizers
// reserve more address space than any such limit allows.
TEST(Replay, MemoryUsedUpWhileReadingIsAnError) {
    const RunResult o = run_command("yes 'setcolor 0' | (ulimit -v 200000; exec " + program_path("bgi-replay") +
                                    " /dev/stdin --png out)");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.rfind("bgi-replay: cannot read /dev/stdin: the memory ran out at line ", 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
}
#endif

}  // namespace
