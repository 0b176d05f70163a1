// bezier_edit and bezier_mirror, run on short scripts: the call trace and a
// few pixels of the shown page against values worked out by hand from the
// starting control points P0 (300, 100), P1 (100, 400), P2 (700, 300),
// P3 (700, 500), in y-up coordinates (screen y = 600 - y).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "beziercurve/editor.h"
#include "tests/support/run.h"
#include "tests/support/sites.h"

namespace {

using Lines = std::vector<std::string>;

constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kRed = 0xFF0000;
constexpr std::uint32_t kBrown = 0xA52A2A, kDarkGray = 0x2F4F4F, kLightRed = 0xF08080;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The axes, the closed control polygon and the markers of the starting points.
const Lines kAxes = {"setcolor 15", "line 300 590 300 10", "line 10 500 790 500"};
const Lines kPolygon = {"setcolor 8", "line 300 500 100 200", "line 100 200 700 300",
                        "line 700 300 700 100", "line 700 100 300 500"};
const Lines kMarkers = {"setcolor 1", "rectangle 298 502 302 498", "rectangle 98 202 102 198",
                        "rectangle 698 302 702 298", "rectangle 698 102 702 98"};

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Lines slice(const Lines& l, size_t from, size_t n) {
    if (from > l.size()) return {};
    return Lines(l.begin() + from, l.begin() + std::min(l.size(), from + n));
}

// The four marker rectangles of one pass.
Lines markers(const Lines& pass) {
    int i = -1;
    for (size_t k = 0; k < pass.size(); ++k)
        if (pass[k] == "setcolor 1") i = static_cast<int>(k);
    return i < 0 ? Lines{} : slice(pass, i + 1, 4);
}

TEST(BezierEdit, SceneOfTheStartingPoints) {
    RunResult r = run_program("bezier_edit", "pass 2\nshot a.png\nkey\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    Lines p = r.pass(1);
    ASSERT_EQ(p.size(), 2u + 3 + 5 + 5 + 1 + 1000 + 1);
    EXPECT_EQ(slice(p, 0, 15), concat({{"setactivepage 1", "clearviewport"}, kAxes, kPolygon,
                                       kMarkers}));
    // One colour for the whole curve, then its 1000 segments.
    EXPECT_EQ(p[15], "setcolor 12");
    const size_t seg = 15;  // p[seg + n] is segment n
    for (size_t n = 1; n <= 1000; ++n) ASSERT_EQ(p[seg + n].rfind("line ", 0), 0u) << n;
    // t = 0.001 to 0.002 starts one pixel off P0; t = 0.5 is (425, 337.5).
    EXPECT_EQ(p[seg + 1], "line 299 500 298 499");
    EXPECT_EQ(p[seg + 500], "line 424 263 425 263");
    EXPECT_EQ(p[seg + 501], "line 425 263 426 263");
    // t = 0.999991 to 1.000991 ends one pixel off P3, at (699, 500).
    EXPECT_EQ(p[seg + 1000], "line 699 101 699 100");
    EXPECT_EQ(p.back(), "setvisualpage 1");

    // Nothing changed: the second pass, on page 0, draws the same scene;
    // the key ends the run before a third.
    Lines q = r.pass(2);
    ASSERT_EQ(q.size(), p.size());
    EXPECT_EQ(q.front(), "setactivepage 0");
    EXPECT_EQ(q.back(), "setvisualpage 0");
    EXPECT_EQ(slice(q, 1, q.size() - 2), slice(p, 1, p.size() - 2));
    EXPECT_TRUE(r.pass(3).empty());

    Picture a = r.picture("a.png");
    EXPECT_PIXEL(a, 300, 20, kWhite);  // vertical axis
    EXPECT_PIXEL(a, 500, 300, kDarkGray);  // P3-P0 edge
    EXPECT_PIXEL(a, 300, 500, kDarkGray);  // P0 itself, not on the curve
    EXPECT_PIXEL(a, 98, 202, kBlue);  // P1's marker corner
    EXPECT_PIXEL(a, 299, 500, kLightRed);  // first curve pixel
    EXPECT_PIXEL(a, 425, 263, kLightRed);  // t = 0.5
    EXPECT_PIXEL(a, 699, 100, kLightRed);  // last curve pixel
}

TEST(BezierMirror, SceneOfTheStartingPoints) {
    RunResult r = run_program("bezier_mirror", "pass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    Lines p = r.pass(1);
    ASSERT_EQ(p.size(), 2u + 4 + 5 + 5 + 4 * 1000 + 1);
    EXPECT_EQ(slice(p, 0, 16), concat({{"setactivepage 1", "clearviewport"}, kAxes,
                                       {"line 300 500 600 200"}, kPolygon, kMarkers}));
    // Each segment: red curve piece, then its brown mirror image.
    const size_t seg = 16;
    auto segment = [&](size_t n) { return slice(p, seg + 4 * (n - 1), 4); };
    for (size_t n = 1; n <= 1000; ++n) {
        Lines s = segment(n);
        ASSERT_EQ(s[0], "setcolor 4") << n;
        ASSERT_EQ(s[2], "setcolor 6") << n;
    }
    // (X, Y) -> (Y + 200, X - 200) of the truncated y-up points.
    EXPECT_EQ(segment(1)[1], "line 299 500 298 499");
    EXPECT_EQ(segment(1)[3], "line 300 501 301 502");
    // The mirror images of segments 500 and 501 meet at (537, 225).
    EXPECT_EQ(segment(500)[1], "line 424 263 425 263");
    EXPECT_EQ(segment(500)[3], "line 537 376 537 375");
    EXPECT_EQ(segment(501)[1], "line 425 263 426 263");
    EXPECT_EQ(segment(501)[3], "line 537 375 537 374");
    EXPECT_EQ(segment(1000)[1], "line 699 101 699 100");
    EXPECT_EQ(segment(1000)[3], "line 699 101 700 101");

    Picture a = r.picture("a.png");
    EXPECT_PIXEL(a, 425, 263, kRed);
    EXPECT_PIXEL(a, 537, 375, kBrown);
    EXPECT_PIXEL(a, 300, 501, kBrown);  // below P0, off the curve
}

// The starting P3-P0 edge lies on the diagonal; with P3 moved away the
// diagonal shows white.
TEST(BezierMirror, DiagonalShowsOnceP3Leaves) {
    RunResult r = run_program("bezier_mirror", "down 700 100\nmove 500 150\npass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(slice(r.pass(1), 5, 1), Lines{"line 300 500 600 200"});
    Picture a = r.picture("a.png");
    EXPECT_PIXEL(a, 600, 200, kWhite);
    EXPECT_PIXEL(a, 400, 400, kWhite);
}

// Screen row 0 is y = 600 and row 599 is y = 1, the top and the lowest
// places a point can get from the mouse.
TEST(BezierEdit, PressOnTheTopAndBottomRows) {
    // (300, 600): P1 is 200^2 + 200^2 away, nearest. Then (700, 1): P2 is
    // 299^2 away, P0 400^2 + 99^2.
    RunResult r = run_program("bezier_edit",
                              "down 300 0\nup 300 0\ndown 700 599\nup 700 599\npass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    Lines p = r.pass(1);
    EXPECT_EQ(slice(p, 5, 5), (Lines{"setcolor 8", "line 300 500 300 0", "line 300 0 700 599",
                                     "line 700 599 700 100", "line 700 100 300 500"}));
    EXPECT_EQ(markers(p), (Lines{"rectangle 298 502 302 498", "rectangle 298 2 302 -2",
                                 "rectangle 698 601 702 597", "rectangle 698 102 702 98"}));
    Picture a = r.picture("a.png");
    EXPECT_PIXEL(a, 300, 0, kDarkGray);  // P1 on the top row
    EXPECT_PIXEL(a, 298, 0, kBlue);  // its marker, cut by the edge
    EXPECT_PIXEL(a, 700, 599, kDarkGray);
    EXPECT_PIXEL(a, 702, 599, kBlue);
}

// The point to move is chosen afresh at every move: when the cursor jumps
// nearer to another point, that one follows and the first stays behind.
TEST(BezierEdit, DragJumpsToAnotherPoint) {
    RunResult r = run_program("bezier_edit", "down 700 100\nmove 690 110\npass\n"
                                             "move 110 210\npass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    // P3 followed the cursor to (690, 490).
    EXPECT_EQ(markers(r.pass(1)), (Lines{"rectangle 298 502 302 498", "rectangle 98 202 102 198",
                                         "rectangle 698 302 702 298", "rectangle 688 112 692 108"}));
    // (110, 390) is nearer P1 (100, 400) than P3: P1 jumps there, P3 stays.
    EXPECT_EQ(markers(r.pass(2)), (Lines{"rectangle 298 502 302 498", "rectangle 108 212 112 208",
                                         "rectangle 698 302 702 298", "rectangle 688 112 692 108"}));
    Picture a = r.picture("a.png");
    EXPECT_PIXEL(a, 108, 212, kBlue);
    EXPECT_PIXEL(a, 688, 112, kBlue);
    EXPECT_PIXEL(a, 98, 202, kBlack);  // P1's old marker is gone
}

// Moves with the button up do nothing, before the first press and between
// two drags.
TEST(BezierEdit, ReleaseBetweenTwoDrags) {
    RunResult r = run_program("bezier_edit",
                              "move 690 110\n"
                              "down 700 300\nmove 650 350\nup 650 350\nmove 640 360\npass\n"
                              "down 100 200\nmove 120 220\nup 120 220\nmove 130 230\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(markers(r.pass(1)), (Lines{"rectangle 298 502 302 498", "rectangle 98 202 102 198",
                                         "rectangle 648 352 652 348", "rectangle 698 102 702 98"}));
    EXPECT_EQ(markers(r.pass(2)), (Lines{"rectangle 298 502 302 498", "rectangle 118 222 122 218",
                                         "rectangle 648 352 652 348", "rectangle 698 102 702 98"}));
}

// The second press of a double-click arrives as its own message, which
// neither moves a point nor starts a drag; its release still ends one.
TEST(BezierEdit, DoubleClickMovesNothing) {
    RunResult r = run_program("bezier_edit", "down 700 300\nup 700 300\ndblclick 650 350\n"
                                             "move 640 360\nup 640 360\nmove 630 370\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(r.has_line("event 515 650 350"));
    EXPECT_EQ(markers(r.pass(1)), slice(kMarkers, 1, 4));
}

// A release outside the window is never reported: the drag goes on.
TEST(BezierEdit, DragWithoutReleaseKeepsGoing) {
    RunResult r = run_program("bezier_edit", "down 700 300\npass\nmove 650 350\npass\n"
                                             "move 600 400\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(markers(r.pass(2))[2], "rectangle 648 352 652 348");
    EXPECT_EQ(markers(r.pass(3))[2], "rectangle 598 402 602 398");
}

// ---------------------------------------------------------------- sites

// Each call of a pass is placed at the editor's line that made it, through
// dogru and dikdortgen at the line calling them; the curve is one part of
// 1000 lines, all from the dogru call in Egriyi.
TEST(BezierEditSites, PassCallsComeFromTheEditorsLines) {
    using bgi::Call;
    BaslangicNoktalari();
    const bgi::KeptPass& p = keep_one_pass([] { SahneCiz(Egri::Duz); });
    const char* editor = "beziercurve/editor.cpp";
    expect_sites(p, {
        {Call::Colour, 0, {editor, "setcolor(WHITE)", "void Eksenler(", "Eksenler", ""}},
        {Call::Line, 0, {editor, "dogru(300, 10, 300, 590)", "void Eksenler(", "Eksenler", "dogru"}},
        {Call::Line, 2, {editor, "dogru(px(j), py(j), px(k), py(k))", "void KontrolPoligonu(", "KontrolPoligonu", "dogru"}},
        {Call::Rectangle, 0, {editor, "dikdortgen(", "void Isaretler(", "Isaretler", "dikdortgen"}},
        {Call::Colour, -1, {editor, "setcolor(LIGHTRED)", "void Egriyi(", "Egriyi", ""}},
        {Call::Line, -1, {editor, "dogru(X0, Y0, X1, Y1)", "void Egriyi(", "Egriyi", "dogru"}},
    });
    EXPECT_EQ(calls_from_site_of(p, nth_call(p, Call::Line, -1)), 1000);
}

TEST(BezierMirrorSites, TheMirroredCurveComesFromItsOwnLine) {
    using bgi::Call;
    BaslangicNoktalari();
    const bgi::KeptPass& p = keep_one_pass([] { SahneCiz(Egri::Ayna); });
    const char* editor = "beziercurve/editor.cpp";
    expect_sites(p, {
        {Call::Line, 2, {editor, "dogru(300, 100, 600, 400)", "void Eksenler(", "Eksenler", "dogru"}},
        {Call::Colour, -2, {editor, "setcolor(RED)", "void Egriyi(", "Egriyi", ""}},
        {Call::Line, -2, {editor, "dogru(X0, Y0, X1, Y1)", "void Egriyi(", "Egriyi", "dogru"}},
        {Call::Colour, -1, {editor, "setcolor(BROWN)", "void Egriyi(", "Egriyi", ""}},
        {Call::Line, -1, {editor, "dogru(Y0 + 200", "void Egriyi(", "Egriyi", "dogru"}},
    });
}

}  // namespace
