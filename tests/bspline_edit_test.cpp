// bspline_edit, run on short scripts: the menu, the three modes, the console
// lines and the curve's trace and pixels, against values worked out by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run.h"

namespace {

using Lines = std::vector<std::string>;
using Points = std::vector<std::pair<int, int>>;

constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kGreen = 0x00FF00;
constexpr std::uint32_t kRed = 0xFF0000, kDarkGray = 0x2F4F4F, kLightRed = 0xF08080;
constexpr std::uint32_t kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

const Lines kMenu = {"setcolor 2", "rectangle 10 10 20 20", "setcolor 4",
                     "rectangle 24 10 34 20", "setcolor 1", "rectangle 38 10 48 20"};

// Script lines pressing and releasing at each position.
std::string clicks(const Points& at) {
    std::string s;
    for (auto [x, y] : at) {
        s += "down " + std::to_string(x) + " " + std::to_string(y) + "\n";
        s += "up " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return s;
}

// The control points a pass draws, from the centres of its white squares.
Points drawn_points(const Lines& pass) {
    Points p;
    size_t i = 0;
    while (i < pass.size() && pass[i] != "setcolor 15") ++i;
    for (++i; i < pass.size() && pass[i].rfind("rectangle ", 0) == 0; ++i) {
        int l, t, r, b;
        if (std::sscanf(pass[i].c_str(), "rectangle %d %d %d %d", &l, &t, &r, &b) != 4 ||
            r - l != 4 || b - t != 4)
            return {{-1, -1}};
        p.emplace_back(l + 2, t + 2);
    }
    return p;
}

// The points drawn by the last pass of a run.
Points last_points(const RunResult& r) {
    int n = 0;
    while (!r.pass(n + 1).empty()) ++n;
    return drawn_points(r.pass(n));
}

// The colour of each spline segment of a pass and the lines drawn in it.
std::vector<std::pair<std::string, int>> segments(const Lines& pass) {
    std::vector<std::pair<std::string, int>> s;
    size_t i = 0;
    while (i < pass.size() && pass[i] != "setcolor 8") ++i;
    while (++i < pass.size() && pass[i].rfind("line ", 0) == 0) {}
    for (; i < pass.size() && pass[i].rfind("setcolor ", 0) == 0;) {
        s.emplace_back(pass[i], 0);
        while (++i < pass.size() && pass[i].rfind("line ", 0) == 0) ++s.back().second;
    }
    return s;
}

TEST(BsplineEdit, StartsWithOnlyTheThreeBoxOutlines) {
    RunResult r = run_program("bspline_edit", "pass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    Lines expected = {"setactivepage 1", "clearviewport"};
    expected.insert(expected.end(), kMenu.begin(), kMenu.end());
    // An empty list still sets its square and polygon colours, but no curve's.
    expected.insert(expected.end(), {"setcolor 15", "setcolor 8", "setvisualpage 1"});
    EXPECT_EQ(r.pass(1), expected);
    EXPECT_EQ(r.out, "");

    Picture p = r.picture("a.png");
    EXPECT_PIXEL(p, 10, 10, kGreen);
    EXPECT_PIXEL(p, 20, 20, kGreen);
    EXPECT_PIXEL(p, 24, 15, kRed);
    EXPECT_PIXEL(p, 48, 20, kBlue);
    // Outlines only.
    EXPECT_PIXEL(p, 15, 15, kBlack);
    EXPECT_PIXEL(p, 43, 15, kBlack);
}

struct MenuCase {
    std::string name;
    int x, y;      // the press
    Points after;  // the points once a press at (190, 190) has followed
    std::string out;
};

// From move mode with points (100, 100) and (200, 200): a press at (x, y),
// then one at (190, 190), whose effect shows the mode that (x, y) left.
TEST(BsplineEdit, MenuBoxesSelectOnlyInsideTheirOutlines) {
    const std::string ready = "Ekle 1\nEkle 2\n";
    const Points added = {{100, 100}, {200, 200}, {190, 190}};
    const Points removed = {{100, 100}};
    const Points moved = {{100, 100}, {190, 190}};
    const std::vector<MenuCase> cases = {
        {"green box centre: add", 15, 15, added, ready + "Ekle 3\n"},
        {"green box top-left inside corner", 11, 11, added, ready + "Ekle 3\n"},
        {"green box bottom-right inside corner", 19, 19, added, ready + "Ekle 3\n"},
        {"red box centre: remove", 29, 15, removed, ready + "Cikar 1\n"},
        {"red box inside corners", 25, 11, removed, ready + "Cikar 1\n"},
        {"red box other inside corner", 33, 19, removed, ready + "Cikar 1\n"},
        {"blue box centre: move", 43, 15, moved, ready},
        {"blue box inside corner", 47, 11, moved, ready},
        {"green right outline selects nothing", 20, 15, moved, ready},
        {"green left outline selects nothing", 10, 15, moved, ready},
        {"red left outline", 24, 15, moved, ready},
        {"red right outline", 34, 15, moved, ready},
        {"blue left outline", 38, 15, moved, ready},
        {"blue right outline", 48, 15, moved, ready},
        {"gap between boxes", 22, 15, moved, ready},
        {"band right of the boxes", 100, 15, moved, ready},
        {"band at the right edge", 799, 19, moved, ready},
        // The top and bottom outline rows are outside the band: a press there
        // is on the drawing area and, in move mode, moves the nearest point.
        {"green top outline row moves a point", 15, 10, {{15, 10}, {190, 190}}, ready},
        {"red bottom outline row moves a point", 29, 20, {{29, 20}, {190, 190}}, ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = clicks({{100, 100}, {200, 200}, {43, 15}, {c.x, c.y}}) +
                                   clicks({{190, 190}}) + "pass\n";
        RunResult r = run_program("bspline_edit", script);
        ASSERT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(last_points(r), c.after);
        EXPECT_EQ(r.out, c.out);
    }
}

// In add mode, rows 11-19 take no point at any x; rows 10 and 20 do, even on
// the green box's outline.
TEST(BsplineEdit, MenuBandBlocksAddsAcrossTheWholeWidth) {
    RunResult r = run_program(
        "bspline_edit",
        clicks({{400, 11}, {400, 19}, {700, 15}, {100, 15}, {15, 10}, {15, 20}, {400, 10},
                {400, 20}}) +
            "pass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(last_points(r), (Points{{15, 10}, {15, 20}, {400, 10}, {400, 20}}));
    EXPECT_EQ(r.out, "Ekle 1\nEkle 2\nEkle 3\nEkle 4\n");
}

TEST(BsplineEdit, OnePressChangesOnePoint) {
    // Dragging with the button held adds nothing more; the second press of a
    // double-click comes as message 515, which nothing handles.
    RunResult add = run_program("bspline_edit",
                                "down 300 300\nmove 310 310\nmove 320 330\nup 320 330\n"
                                "dblclick 320 330\nup 320 330\npass\n");
    ASSERT_EQ(add.status, 1) << add.err;
    EXPECT_EQ(last_points(add), (Points{{300, 300}}));
    EXPECT_EQ(add.out, "Ekle 1\n");

    RunResult remove = run_program("bspline_edit",
                                   clicks({{100, 100}, {200, 200}, {300, 300}, {29, 15}}) +
                                       "down 110 110\nmove 200 200\nmove 300 300\nup 300 300\n"
                                       "dblclick 300 300\nup 300 300\npass\n");
    ASSERT_EQ(remove.status, 1) << remove.err;
    EXPECT_EQ(last_points(remove), (Points{{200, 200}, {300, 300}}));
    EXPECT_EQ(remove.out, "Ekle 1\nEkle 2\nEkle 3\nCikar 2\n");
}

struct MoveCase {
    std::string name;
    std::string script;  // after (300, 300), (340, 300) were added and move mode chosen
    Points after;
};

TEST(BsplineEdit, MoveModeDragsTheNearestPoint) {
    const std::vector<MoveCase> cases = {
        {"the press alone moves the nearest point onto it", "down 310 290\n",
         {{310, 290}, {340, 300}}},
        {"a drag goes into the menu band, which moves do not test",
         "down 300 300\nmove 300 100\npass\nmove 300 15\nup 300 15\n", {{300, 15}, {340, 300}}},
        {"a drag holds on to no point: the nearer one jumps to the cursor",
         "down 300 300\nmove 330 300\n", {{300, 300}, {330, 300}}},
        {"after a release, even over the menu, moves move nothing",
         "down 300 300\nup 15 15\nmove 200 200\n", {{300, 300}, {340, 300}}},
        {"a press on a box does not start a drag", "down 43 15\nmove 200 200\n",
         {{300, 300}, {340, 300}}},
        {"without a release the button stays held across passes",
         "down 300 300\nmove 250 250\npass 3\nmove 200 200\n", {{200, 200}, {340, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_program("bspline_edit",
                                  clicks({{300, 300}, {340, 300}, {43, 15}}) + c.script + "pass\n");
        ASSERT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(last_points(r), c.after);
        EXPECT_EQ(r.out, "Ekle 1\nEkle 2\n");
    }
}

TEST(BsplineEdit, MoveOnAnEmptyListDoesNothing) {
    RunResult r = run_program("bspline_edit", "down 43 15\ndown 300 300\nmove 310 310\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(last_points(r), Points{});
    EXPECT_EQ(r.out, "");
}

// The stated example: the single segment of (100, 100), (200, 300),
// (300, 100), (400, 300) starts at (200, 233), samples (200, 233) and
// (201, 233) next, and ends at (299, 166), short of (300, 166.67).
TEST(BsplineEdit, TraceOfTheFourPointExample) {
    RunResult r = run_program(
        "bspline_edit",
        clicks({{100, 100}, {200, 300}, {300, 100}, {400, 300}}) + "pass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    const Lines p = r.pass(1);
    Lines head = {"setactivepage 1", "clearviewport"};
    head.insert(head.end(), kMenu.begin(), kMenu.end());
    head.insert(head.end(),
                {"setcolor 15", "rectangle 98 98 102 102", "rectangle 198 298 202 302",
                 "rectangle 298 98 302 102", "rectangle 398 298 402 302", "setcolor 8",
                 "line 100 100 200 300", "line 200 300 300 100", "line 300 100 400 300",
                 "setcolor 12", "line 200 233 200 233", "line 200 233 201 233"});
    ASSERT_EQ(p.size(), 16u + 100 + 2 + 1);
    EXPECT_EQ(Lines(p.begin(), p.begin() + head.size()), head);
    // Sample 100 at t = 0.98999935 is (298.99994, 166.69).
    EXPECT_EQ(p[p.size() - 2], "line 298 166 299 166");
    EXPECT_EQ(p.back(), "setvisualpage 1");
    EXPECT_EQ(r.out, "Ekle 1\nEkle 2\nEkle 3\nEkle 4\n");

    Picture pic = r.picture("a.png");
    EXPECT_PIXEL(pic, 200, 233, kLightRed);
    EXPECT_PIXEL(pic, 299, 166, kLightRed);
    EXPECT_PIXEL(pic, 300, 166, kBlack);
}

// Points (100 + 100 i, 300) make every segment straight: segment i covers
// x = 200 + 100 i to 299 + 100 i on row 300, over the polygon.
TEST(BsplineEdit, SegmentColoursAlternateFromLightRed) {
    const Points five = {{100, 300}, {200, 300}, {300, 300}, {400, 300}, {500, 300}};
    RunResult r5 = run_program("bspline_edit", clicks(five) + "pass\nshot a.png\n");
    ASSERT_EQ(r5.status, 1) << r5.err;
    using Segs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(segments(r5.pass(1)), (Segs{{"setcolor 12", 100}, {"setcolor 14", 100}}));
    Picture p5 = r5.picture("a.png");
    EXPECT_PIXEL(p5, 250, 300, kLightRed);
    EXPECT_PIXEL(p5, 299, 300, kLightRed);
    EXPECT_PIXEL(p5, 300, 300, kYellow);
    EXPECT_PIXEL(p5, 399, 300, kYellow);
    // No third segment: the polygon shows, drawn over the squares.
    EXPECT_PIXEL(p5, 450, 300, kDarkGray);
    EXPECT_PIXEL(p5, 402, 300, kDarkGray);
    EXPECT_PIXEL(p5, 402, 299, kWhite);

    Points six = five;
    six.emplace_back(600, 300);
    RunResult r6 = run_program("bspline_edit", clicks(six) + "pass\nshot a.png\n");
    ASSERT_EQ(r6.status, 1) << r6.err;
    EXPECT_EQ(segments(r6.pass(1)),
              (Segs{{"setcolor 12", 100}, {"setcolor 14", 100}, {"setcolor 12", 100}}));
    Picture p6 = r6.picture("a.png");
    EXPECT_PIXEL(p6, 350, 300, kYellow);
    EXPECT_PIXEL(p6, 400, 300, kLightRed);
    EXPECT_PIXEL(p6, 499, 300, kLightRed);
    EXPECT_PIXEL(p6, 550, 300, kDarkGray);
}

// Removing a point redraws every segment from the new neighbours at once,
// and the colours follow the new numbering.
TEST(BsplineEdit, RemovalRenumbersTheSegments) {
    const Points six = {{100, 300}, {200, 300}, {300, 300}, {400, 300}, {500, 300}, {600, 300}};
    RunResult r = run_program("bspline_edit",
                              clicks(six) + "pass\n" + clicks({{29, 15}, {100, 300}}) + "pass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    using Segs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(segments(r.pass(2)), (Segs{{"setcolor 12", 100}, {"setcolor 14", 100}}));
    // The first segment now starts at (200 + 4 * 300 + 400) / 6 = 300.
    const int i = r.find("setcolor 12", r.find("setactivepage 0"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(r.trace[i + 1], "line 300 300 300 300");
}

TEST(BsplineEdit, ConsoleLinesForAddsAndRemovesOnly) {
    // Mode presses and moves write nothing; a remove on an empty list neither.
    RunResult r = run_program("bspline_edit",
                              clicks({{29, 15}, {300, 300}, {15, 15}, {100, 100}, {200, 200},
                                      {300, 300}, {43, 15}, {250, 250}, {29, 15}, {200, 200},
                                      {15, 15}}) +
                                  "pass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "Ekle 1\nEkle 2\nEkle 3\nCikar 2\n");
    EXPECT_EQ(r.err, "");
}

// Counts that cannot be written (standard output on a full disk) are a lost
// result: one line on stderr, however many were lost, and status 2 where
// the end would give 1. The run itself goes on to its end.
TEST(BsplineEdit, CountsThatCannotBeWrittenEndTheRunWithStatus2) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/script") << clicks({{100, 100}, {200, 200}, {300, 300}}) << "pass\n";
    const RunResult r = run_command("BGI_SCRIPT=" + dir + "/script BGI_TRACE=" + dir + "/trace " +
                                    program_path("bspline_edit") + " >/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "bspline_edit: cannot write the standard output: No space left on device\n");
    std::ifstream trace(dir + "/trace");
    std::string last;
    for (std::string line; std::getline(trace, line);) last = line;
    EXPECT_EQ(last, "kbhit 1");
}

}  // namespace
