// drag_overlap, run on short scripts: the fills of each pass and a few
// pixels of the shown page, against offsets and cuts worked out by hand.
// At offset (0, 0) the rectangle is (400, 200)-(700, 400); the fixed
// quadrilateral is (200, 200), (500, 250), (500, 450), (200, 500), which at
// x = 350 spans rows 225 to 475.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/run.h"

namespace {

using Lines = std::vector<std::string>;

constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kGreen = 0x00FF00;

const char* const kQuad = "fillpoly 4 200 200 500 250 500 450 200 500";

// The whole pass: moved rectangle, quadrilateral, front part, in this order.
Lines scene(int page, const std::string& moved, const std::string& front) {
    const std::string p = std::to_string(page);
    return {"setactivepage " + p, "clearviewport",
            "setcolor 2",         "setfillstyle 1 2", "fillpoly 4 " + moved,
            "setcolor 1",         "setfillstyle 1 1", kQuad,
            "setcolor 2",         "setfillstyle 1 2", "fillpoly 4 " + front,
            "setvisualpage " + p};
}

// The scene of pass n when the rectangle is wholly in front.
Lines whole(int n, const std::string& moved) { return scene(n % 2, moved, moved); }

TEST(DragOverlap, StartingSceneInFrontOfTheQuadrilateral) {
    RunResult r = run_program("drag_overlap", "pass 2\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    ASSERT_GE(r.trace.size(), 4u);
    EXPECT_EQ(Lines(r.trace.begin(), r.trace.begin() + 4),
              (Lines{"initwindow 800 600", "registermousehandler 513",
                     "registermousehandler 512", "registermousehandler 514"}));
    EXPECT_EQ(r.pass(1), whole(1, "400 200 700 200 700 400 400 400"));
    EXPECT_EQ(r.pass(2), whole(2, "400 200 700 200 700 400 400 400"));
    EXPECT_TRUE(r.pass(3).empty());

    Picture p = r.picture("a.png");
    EXPECT_PIXEL(p, 450, 300, kGreen);  // overlap: the rectangle in front
    EXPECT_PIXEL(p, 450, 210, kGreen);  // rectangle above the quadrilateral
    EXPECT_PIXEL(p, 690, 390, kGreen);
    EXPECT_PIXEL(p, 300, 350, kBlue);  // quadrilateral alone
    EXPECT_PIXEL(p, 450, 420, kBlue);
    EXPECT_PIXEL(p, 100, 100, kBlack);
    EXPECT_PIXEL(p, 701, 300, kBlack);
}

TEST(DragOverlap, PressAndReleaseWithoutMoveKeepTheOffset) {
    // A move with the button up does nothing; then a drag to (-100, 0), and
    // a press and release elsewhere with no move between them.
    RunResult r = run_program("drag_overlap",
                              "move 10 10\npass\n"
                              "down 500 300\nmove 400 300\nup 400 300\npass\n"
                              "down 600 500\nup 100 50\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.pass(1), whole(1, "400 200 700 200 700 400 400 400"));
    const Lines dragged = scene(0, "300 200 600 200 600 400 300 400",
                                "350 200 600 200 600 400 350 400");
    EXPECT_EQ(r.pass(2), dragged);
    Lines again = dragged;
    again.front() = "setactivepage 1";
    again.back() = "setvisualpage 1";
    EXPECT_EQ(r.pass(3), again);
}

TEST(DragOverlap, SuccessiveDragsAddUp) {
    // (-50, 20), then (-20, -10) more from a press somewhere else, then a
    // drag to the right by 150 and down by 60.
    RunResult r = run_program("drag_overlap",
                              "down 500 300\nmove 470 310\nmove 450 320\nup 450 320\npass\n"
                              "down 100 100\nmove 80 90\nup 80 90\npass\n"
                              "down 10 10\nmove 160 70\nup 160 70\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.pass(1), whole(1, "350 220 650 220 650 420 350 420"));
    EXPECT_EQ(r.pass(2), scene(0, "330 210 630 210 630 410 330 410",
                               "350 210 630 210 630 410 350 410"));
    EXPECT_EQ(r.pass(3), whole(1, "480 270 780 270 780 470 480 470"));
}

TEST(DragOverlap, ReleaseTakesTheOffsetOfTheLastMove) {
    // Mid-drag the scene already follows the cursor; the release at
    // (200, 500) is ignored, the last move (300, 300) counts; a move after
    // the release changes nothing.
    RunResult r = run_program("drag_overlap",
                              "down 500 300\nmove 450 300\npass\n"
                              "move 300 300\nup 200 500\npass\n"
                              "move 700 100\npass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.pass(1), scene(1, "350 200 650 200 650 400 350 400",
                               "350 200 650 200 650 400 350 400"));
    const Lines released = scene(0, "200 200 500 200 500 400 200 400",
                                 "350 200 500 200 500 400 350 400");
    EXPECT_EQ(r.pass(2), released);
    Lines same = released;
    same.front() = "setactivepage 1";
    same.back() = "setvisualpage 1";
    EXPECT_EQ(r.pass(3), same);

    // Offset -200: behind the quadrilateral left of 350, in front right of it.
    Picture p = r.picture("a.png");
    EXPECT_PIXEL(p, 300, 300, kBlue);
    EXPECT_PIXEL(p, 349, 300, kBlue);
    EXPECT_PIXEL(p, 350, 300, kGreen);
    EXPECT_PIXEL(p, 450, 300, kGreen);
    // Above the quadrilateral's top edge the part behind still shows.
    EXPECT_PIXEL(p, 250, 205, kGreen);
    EXPECT_PIXEL(p, 600, 300, kBlack);
}

TEST(DragOverlap, ThinGreenLineOnTheCut) {
    // Offset (-350, 30): the rectangle spans x 50-350, rows 230-430; its front
    // part has no width and shows as its outline on x = 350.
    RunResult r = run_program("drag_overlap",
                              "down 400 300\nmove 50 330\nup 50 330\npass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.pass(1), scene(1, "50 230 350 230 350 430 50 430",
                               "350 230 350 230 350 430 350 430"));
    Picture p = r.picture("a.png");
    for (int row : {230, 300, 430}) {
        EXPECT_PIXEL(p, 350, row, kGreen);
        EXPECT_PIXEL(p, 349, row, kBlue);
        EXPECT_PIXEL(p, 351, row, kBlue);
    }
    EXPECT_PIXEL(p, 350, 229, kBlue);
    EXPECT_PIXEL(p, 350, 431, kBlue);
    // The rest of the rectangle is behind, visible only left of the
    // quadrilateral.
    EXPECT_PIXEL(p, 300, 300, kBlue);
    EXPECT_PIXEL(p, 100, 300, kGreen);
}

TEST(DragOverlap, FrontCollapsesOntoTheLeftEdge) {
    // Two drags to offset (-800, 50): the rectangle is out of the window on
    // the left, and its front part is a line on x = 0, rows 250-450.
    RunResult r = run_program("drag_overlap",
                              "down 700 100\nmove 0 100\nup 0 100\n"
                              "down 100 100\nmove 0 150\nup 0 150\npass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.pass(1), scene(1, "-400 250 -100 250 -100 450 -400 450",
                               "0 250 0 250 0 450 0 450"));
    Picture p = r.picture("a.png");
    for (int row : {250, 350, 450}) {
        EXPECT_PIXEL(p, 0, row, kGreen);
        EXPECT_PIXEL(p, 1, row, kBlack);
    }
    EXPECT_PIXEL(p, 0, 249, kBlack);
    EXPECT_PIXEL(p, 0, 451, kBlack);
    // The quadrilateral stands alone.
    EXPECT_PIXEL(p, 300, 350, kBlue);
    EXPECT_PIXEL(p, 600, 300, kBlack);
}

}  // namespace
