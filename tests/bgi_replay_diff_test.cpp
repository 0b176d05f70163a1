// bgi-replay A --diff B: a real program's trace against the same trace
// edited as a student's change would edit it (a colour, two calls swapped,
// a loop bound halved), where the two passes part and which pixels differ,
// each held to what the edit must do; a pass against the next pass of one
// run, through the functions the page calls; and bad input, said in one
// line with status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bgi/record/diff.h"
#include "bgi/files/png_writer.h"
#include "bgi/replay/recording.h"
#include "tests/support/run.h"

namespace {

namespace replay = bgi::replay;

RunResult bgi_replay(const std::string& args) { return run_command(program_path("bgi-replay") + " " + args); }

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << '\n';
}

// The index of the last pass's setactivepage among a trace's lines.
std::size_t last_pass(const std::vector<std::string>& trace) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < trace.size(); ++i)
        if (trace[i].rfind("setactivepage ", 0) == 0) last = i;
    return last;
}

// The page the last pass of a trace showed, drawn again by bgi-replay --png.
Picture last_page(const std::string& trace) {
    const std::string dir = make_temp_dir();
    const RunResult o = bgi_replay(trace + " --png " + dir);
    EXPECT_EQ(o.status, 0) << o.err;
    int n = 0;
    while (std::ifstream(bgi::shot_path(dir, n + 1))) ++n;
    return read_png(bgi::shot_path(dir, n));
}

// The first pixel where the picture's marks and differs(x, y) disagree, ""
// when they agree everywhere.
std::string marks_against(const Picture& picture, const std::function<bool(int, int)>& differs) {
    if (picture.width != bgi::kWidth || picture.height != bgi::kHeight) return "no picture";
    for (int y = 0; y < bgi::kHeight; ++y)
        for (int x = 0; x < bgi::kWidth; ++x)
            if ((picture.at(x, y) == bgi::kDifferenceMark) != differs(x, y))
                return pixel_at(picture, x, y) + (differs(x, y) ? ", not marked" : ", marked");
    return "";
}

// The lines a report has on standard output.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A run's trace, A, against B, the trace edited and written beside it as
// NAME: bgi-replay A --diff B with the picture of the difference, and the
// pages both passes showed.
struct Compared {
    std::string a, b;     // the traces' paths
    RunResult o;
    std::vector<std::string> out;  // o's lines
    std::string picture;  // the difference's path
    Picture difference, a_page, b_page;
};
Compared compare_edited(const RunResult& run, const std::vector<std::string>& edited, const std::string& name) {
    Compared c;
    c.a = run.dir + "/trace", c.b = run.dir + "/" + name;
    write_lines(c.b, edited);
    c.picture = bgi::shot_path(make_temp_dir() + "/difference", 1);
    c.o = bgi_replay(c.a + " --diff " + c.b + " --png " + c.picture.substr(0, c.picture.rfind('/')));
    c.out = lines_of(c.o.out);
    c.difference = read_png(c.picture);
    c.a_page = last_page(c.a);
    c.b_page = last_page(c.b);
    return c;
}

// drag_overlap's last pass with its first two fillpolys, and the calls
// that set their colours, swapped (each draw three lines: setcolor,
// setfillstyle, fillpoly).
std::vector<std::string> first_two_draws_swapped(const std::vector<std::string>& trace) {
    std::vector<std::string> swapped = trace;
    const std::size_t last = last_pass(trace);
    std::rotate(swapped.begin() + last + 2, swapped.begin() + last + 5, swapped.begin() + last + 8);
    return swapped;
}

// drag_overlap's quadrilateral in red, not blue (RENK(BLUE) edited to
// RENK(RED)): the fillpoly is changed, nothing else; the pixels that differ
// are every pixel the page shows in blue, and no other.
TEST(ReplayDiff, AColourChangedMarksEveryPixelOfThatPartAndNoOther) {
    RunResult run = run_program("drag_overlap", "pass 2\n");
    ASSERT_EQ(run.status, 1) << run.err;
    std::vector<std::string> edited = run.trace;
    for (std::string& line : edited) {
        if (line == "setcolor 1") line = "setcolor 4";
        if (line == "setfillstyle 1 1") line = "setfillstyle 1 4";
    }
    const Compared c = compare_edited(run, edited, "red");
    EXPECT_EQ(c.o.status, 1) << c.o.err;
    EXPECT_EQ(c.o.err, "");
    // The quadrilateral's fillpoly is the pass's third drawing call.
    const std::string line = std::to_string(last_pass(run.trace) + 8);
    const std::string quad = "fillpoly 4 200 200 500 250 500 450 200 500";
    long long blue = 0;
    for (const std::uint32_t rgb : c.a_page.rgb) blue += rgb == 0x0000FF;
    EXPECT_EQ(c.out,
              (std::vector<std::string>{
                  "pass 2 of 2 of " + c.a + " against pass 2 of 2 of " + c.b +
                      ", 4 and 4 drawing calls; where they part, each: k, trace line, call",
                  "< 3 " + line + " " + quad + ", colour 1, fill 1 1",
                  "> 3 " + line + " " + quad + ", colour 4, fill 1 4",
                  "calls: 3 same, 0 added, 0 removed, 1 changed",
                  "pixels: " + std::to_string(blue) + " differ, from 200,200 to 500,500",
                  "the difference written to " + c.picture + ": the second pass's page dimmed, the pixels that differ"
                  " in #ff00ff"}));
    EXPECT_EQ(marks_against(c.difference, [&](int x, int y) { return c.a_page.at(x, y) == 0x0000FF; }), "");
    EXPECT_PIXEL(c.b_page, 300, 300, 0xFF0000u);
}

// surface_view with fill, each quad's fill colour edited (its red one
// more): every fillpoly is changed, every other call the same, and the
// marks are where the two pages differ.
TEST(ReplayDiff, EveryQuadsColourChangedIsEveryFillpolyChanged) {
    RunResult run = run_program("surface_view", "down 57 15\nup 57 15\npass 2\n");
    ASSERT_EQ(run.status, 1) << run.err;
    std::vector<std::string> edited = run.trace;
    for (std::string& line : edited) {
        if (line.rfind("setfillstyle 1 ", 0) == 0) line = "setfillstyle 1 " + std::to_string(std::stoi(line.substr(15)) + 1);
    }
    const Compared c = compare_edited(run, edited, "fills");
    EXPECT_EQ(c.o.status, 1) << c.o.err;
    ASSERT_GE(c.out.size(), 4u) << c.o.out;
    // The menu and axes' 12 calls come before the first quad.
    EXPECT_EQ(c.out[1].rfind("< 13 ", 0), 0u) << c.out[1];
    EXPECT_EQ(c.out[3], "calls: 4962 same, 0 added, 0 removed, 2450 changed");
    EXPECT_EQ(marks_against(c.difference, [&](int x, int y) { return c.a_page.at(x, y) != c.b_page.at(x, y); }), "");
}

// Two calls swapped, drawing the rectangle (dragged to straddle x = 350)
// after the quadrilateral instead of before it: the one moved past the
// other is removed and added, and the pixels that differ are those that
// both drew and the rectangle's front part did not draw over.
TEST(ReplayDiff, TwoCallsSwappedDifferUnderBoth) {
    RunResult run = run_program("drag_overlap", "pass\ndown 600 300\nmove 300 300\nup 300 300\npass 2\n");
    ASSERT_EQ(run.status, 1) << run.err;
    const Compared c = compare_edited(run, first_two_draws_swapped(run.trace), "swapped");
    EXPECT_EQ(c.o.status, 1) << c.o.err;
    ASSERT_GE(c.out.size(), 4u) << c.o.out;
    // The second drawing call of each pass, on the fifth line of the pass.
    const std::string line = std::to_string(last_pass(run.trace) + 5);
    EXPECT_EQ(c.out[1], "< 2 " + line + " fillpoly 4 100 200 400 200 400 400 100 400, colour 2, fill 1 2");
    EXPECT_EQ(c.out[2], "> 2 " + line + " fillpoly 4 200 200 500 250 500 450 200 500, colour 1, fill 1 1");
    EXPECT_EQ(c.out[3], "calls: 3 same, 1 added, 1 removed, 0 changed");

    // The pixels each call of A's pass wrote, by the layer's covering redraw.
    replay::Recording r;
    std::string error;
    ASSERT_TRUE(replay::read_trace_file(c.a, r, error)) << error;
    std::size_t begin, end;
    replay::kept_part(r, r.shows.size(), begin, end);
    replay::State s;
    static bgi::Page pages[bgi::kPageCount];
    replay::replay(r, 0, begin, s, pages, [](const bgi::Page&) {});
    const bgi::PassView view = replay::pass_view(r, begin, end, s, pages);
    std::vector<std::vector<bool>> wrote(5, std::vector<bool>(bgi::kWidth * bgi::kHeight));
    for (int k = 2; k <= 4; ++k) {
        const bgi::CallPixels p = bgi::call_pixels(view, k);
        for (std::size_t i = 0; i < wrote[k].size(); ++i) wrote[k][i] = p.marks[i] != 0;
    }
    const auto under_both = [&](int x, int y) {
        const std::size_t i = std::size_t(y) * bgi::kWidth + x;
        return wrote[2][i] && wrote[3][i] && !wrote[4][i];
    };
    EXPECT_EQ(marks_against(c.difference, under_both), "");
    EXPECT_PIXEL(c.difference, 300, 300, bgi::kDifferenceMark);  // behind, now in front

    // Swapped back where nothing else draws over them, the same pixels.
    RunResult rest = run_program("drag_overlap", "pass 2\n");
    ASSERT_EQ(rest.status, 1) << rest.err;
    write_lines(rest.dir + "/swapped", first_two_draws_swapped(rest.trace));
    const RunResult same = bgi_replay(rest.dir + "/trace --diff " + rest.dir + "/swapped");
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.out.find("\ncalls: 3 same, 1 added, 1 removed, 0 changed\npixels: none differ\n"),
              std::string::npos)
        << same.out;
}

// bezier_edit's curve loop bound halved: the second half of its 1000
// lines removed, the pass parting at the first of them against its end.
TEST(ReplayDiff, ALoopBoundHalvedRemovesTheCallsItNoLongerMakes) {
    RunResult run = run_program("bezier_edit", "pass 2\n");
    ASSERT_EQ(run.status, 1) << run.err;
    std::vector<std::string> halved = run.trace;
    std::size_t show = last_pass(run.trace);
    while (show < halved.size() && halved[show].rfind("setvisualpage ", 0) != 0) ++show;
    ASSERT_LT(show, halved.size());
    ASSERT_EQ(halved[show - 1].rfind("line ", 0), 0u);
    halved.erase(halved.begin() + show - 500, halved.begin() + show);
    const Compared c = compare_edited(run, halved, "halved");
    EXPECT_EQ(c.o.status, 1) << c.o.err;
    ASSERT_GE(c.out.size(), 4u) << c.o.out;
    // Drawing calls: the clear, 2 axes, 4 sides, 4 markers, then the curve.
    EXPECT_EQ(c.out[0].substr(c.out[0].find(", ")), ", 1011 and 511 drawing calls; where they part, each: k, trace line, call");
    EXPECT_EQ(c.out[1], "< 512 " + std::to_string(show - 499) + " " + run.trace[show - 500] + ", colour 12");
    EXPECT_EQ(c.out[2], "> - " + std::to_string(show - 499) + " " + run.trace[show] + " (the end of the pass)");
    EXPECT_EQ(c.out[3], "calls: 511 same, 0 added, 500 removed, 0 changed");
    EXPECT_EQ(marks_against(c.difference, [&](int x, int y) { return c.a_page.at(x, y) != c.b_page.at(x, y); }), "");
}

// What one mouse message changed: drag_overlap's pass before a move and
// the pass after it, of one run, aligned and compared by the functions the
// page calls: the rectangle's two fillpolys changed, the pixels those of
// the two pictures the run showed.
TEST(ReplayDiff, APassAgainstTheNextPassOfOneRun) {
    const std::string shots = make_temp_dir();
    RunResult run = run_program("drag_overlap", "pass\ndown 600 300\nmove 500 300\npass\n", {"BGI_SHOTS=" + shots});
    ASSERT_EQ(run.status, 1) << run.err;
    replay::Recording r;
    std::string error;
    ASSERT_TRUE(replay::read_trace_file(run.dir + "/trace", r, error)) << error;
    ASSERT_EQ(r.shows.size(), 2u);

    // Each pass onto its own pages: the page it shows, and its view.
    static bgi::Page before[bgi::kPageCount], after[bgi::kPageCount], picture;
    replay::State s1, s2;
    std::size_t b1, e1, b2, e2;
    replay::kept_part(r, 1, b1, e1);
    replay::kept_part(r, 2, b2, e2);
    replay::replay(r, 0, b1, s1, before, [](const bgi::Page&) {});
    replay::replay(r, 0, b2, s2, after, [](const bgi::Page&) {});
    bgi::CallDiff d;
    bgi::align_calls(replay::pass_view(r, b1, e1, s1, before), replay::pass_view(r, b2, e2, s2, after), d);
    replay::replay(r, b1, e1 + 1, s1, before, [](const bgi::Page&) {});
    replay::replay(r, b2, e2 + 1, s2, after, [](const bgi::Page&) {});
    const bgi::PixelDiff p = bgi::difference_picture(before[s1.visual], after[s2.visual], picture);

    // The clear and the quadrilateral the same, the rectangle's two changed.
    ASSERT_EQ(d.entries.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(d.entries[k - 1].change, k % 2 ? bgi::DiffEntry::Same : bgi::DiffEntry::Changed);
        EXPECT_EQ(d.entries[k - 1].a, k);
        EXPECT_EQ(d.entries[k - 1].b, k);
    }
    EXPECT_EQ(d.first, 2);

    const Picture first = read_png(bgi::shot_path(shots, 1)), second = read_png(bgi::shot_path(shots, 2));
    long long differ = 0;
    for (int y = 0; y < bgi::kHeight; ++y)
        for (int x = 0; x < bgi::kWidth; ++x) {
            const bool d_xy = first.at(x, y) != second.at(x, y);
            differ += d_xy;
            ASSERT_EQ(picture.px[y][x] == bgi::kDifferenceMark, d_xy) << x << "," << y;
        }
    EXPECT_EQ(p.count, differ);
    // The rectangle moved 100 to the left: 300..700 across, 200..400 down.
    EXPECT_EQ(p.left, 300);
    EXPECT_EQ(p.right, 700);
    EXPECT_EQ(p.top, 200);
    EXPECT_EQ(p.bottom, 400);
}

// Bad input to --diff, on either side: one line on stderr, nothing on
// standard output, status 2, and the pictures' folder left as it was.
TEST(ReplayDiff, BadInputIsOneLineAndStatusTwo) {
    const std::string dir = make_temp_dir();
    const std::string one = dir + "/one", two = dir + "/two", pictures = dir + "/pictures";
    std::ofstream(one) << "clearviewport\nsetvisualpage 0\n";
    std::ofstream(two) << "clearviewport\nsetvisualpage 0\nline 0 0 9 9\nsetvisualpage 0\n";
    std::ofstream(dir + "/blank") << "initwindow 800 600\nkbhit 1\n";
    std::ofstream(dir + "/hostile") << "setcolor 4\n\x1b]0;owned\x07 1\n";
    std::ofstream(dir + "/script") << "down 300 300\npass\n";
    std::ofstream(dir + "/file") << "not a folder\n";
    std::filesystem::create_directory(pictures);
    // A trace where the difference's picture would go.
    std::ofstream(pictures + "/000001.png") << "clearviewport\nsetvisualpage 0\n";
    const struct {
        std::string args, line;
    } cases[] = {
        {one + " --diff " + dir + "/missing", "cannot read " + dir + "/missing: No such file or directory"},
        {dir + "/missing --diff " + one, "cannot read " + dir + "/missing: No such file or directory"},
        {one + " --diff " + dir + "/hostile", dir + "/hostile:2: unknown call '\\x1b]0;owned\\x07'"},
        {one + " --diff " + dir + "/script",
         dir + "/script:1: this looks like a script, not a trace: 'down' starts a line of the script language, which a"
               " program reads through BGI_SCRIPT; bgi-replay reads the trace a run writes through BGI_TRACE"},
        {one + " --diff " + dir, "cannot read " + dir + ": Is a directory"},
        {one + " --diff " + dir + "/blank", dir + "/blank shows no page, so it has no pass to compare"},
        {dir + "/blank --diff " + one, dir + "/blank shows no page, so it has no pass to compare"},
        {one + " --diff " + two + " --pass 2", one + " has 1 pass, no pass 2"},
        {two + " --diff " + one + " --pass 2", one + " has 1 pass, no pass 2"},
        {two + " --diff " + two + " --pass 3", two + " has 2 passes, no pass 3"},
        {one + " --diff " + two + " --pass 0", "--pass takes a pass number from 1, or 'last', not '0'"},
        {one + " --diff " + pictures + "/000001.png --png " + pictures,
         "a picture in " + pictures + " would replace the trace " + pictures + "/000001.png"},
        {one + " --diff " + two + " --png " + dir + "/file/pictures",
         "cannot make folder " + dir + "/file/pictures: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult o = bgi_replay(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "bgi-replay: " + c.line + "\n");
    }
    std::ifstream kept(pictures + "/000001.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "clearviewport\nsetvisualpage 0\n");
}

// A command that cannot be: the line, then the usage.
TEST(ReplayDiff, DiffOnTheCommandLine) {
    const std::string dir = make_temp_dir(), one = dir + "/one";
    std::ofstream(one) << "clearviewport\nsetvisualpage 0\n";
    const struct {
        std::string args, line;
    } cases[] = {
        {one + " --diff", "--diff needs a second trace"},
        {one + " --diff --pass 1", "--diff needs a second trace"},
        {one + " --diff " + one + " --diff=" + dir + "/two", "one --diff only, not both '" + one + "' and '" + dir + "/two'"},
        {one + " --diff " + one + " --pass 1 --pass last", "one --pass only, not both '1' and 'last'"},
        {one + " --diff " + one + " --time 1", "--diff and --time do not go together"},
        {one + " --pixel 1,1 --diff " + one, "--pixel and --diff do not go together"},
        {one + " --overdraw " + dir + " --diff " + one, "--overdraw and --diff do not go together"},
        {one + " --png " + dir + " --pass 1", "--pass goes with --pixel or --diff only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult o = bgi_replay(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "bgi-replay: " + c.line);
        EXPECT_NE(o.err.find("\nusage: bgi-replay "), std::string::npos) << o.err;
    }
    // A trace against itself, the option before the trace, with '=': the
    // same page, status 0.
    const RunResult same = bgi_replay("--diff=" + one + " " + one + " --pass=last");
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "pass 1 of 1 of " + one + " against pass 1 of 1 of " + one +
                            ", 1 and 1 drawing call; the drawing calls are the same\n"
                            "calls: 1 same, 0 added, 0 removed, 0 changed\npixels: none differ\n");
}

}  // namespace
