// Hesapla through a table of offsets around the two cuts: the rectangle's
// left edge reaching x = 350 (offset -50) and its right edge reaching it
// (offset -350). The box is the program's own, (400, 200)-(700, 400).
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "overlap/overlap.h"
#include "tests/support/sites.h"

namespace {

using Quad = std::array<int, 8>;

struct Case {
    const char* name;
    int dx, dy;
    Quad moved, front;
};

const Case kCases[] = {
    {"at rest", 0, 0,
     {400, 200, 700, 200, 700, 400, 400, 400}, {400, 200, 700, 200, 700, 400, 400, 400}},
    {"left edge on the cut", -50, 0,
     {350, 200, 650, 200, 650, 400, 350, 400}, {350, 200, 650, 200, 650, 400, 350, 400}},
    {"left edge one past the cut", -51, 0,
     {349, 200, 649, 200, 649, 400, 349, 400}, {350, 200, 649, 200, 649, 400, 350, 400}},
    {"one pixel left in front", -349, 0,
     {51, 200, 351, 200, 351, 400, 51, 400}, {350, 200, 351, 200, 351, 400, 350, 400}},
    {"right edge on the cut", -350, 0,
     {50, 200, 350, 200, 350, 400, 50, 400}, {350, 200, 350, 200, 350, 400, 350, 400}},
    {"wholly left of the cut", -351, 0,
     {49, 200, 349, 200, 349, 400, 49, 400}, {0, 200, 0, 200, 0, 400, 0, 400}},
    {"out of the window on the left", -1000, 40,
     {-600, 240, -300, 240, -300, 440, -600, 440}, {0, 240, 0, 240, 0, 440, 0, 440}},
    {"dragged right", 120, 0,
     {520, 200, 820, 200, 820, 400, 520, 400}, {520, 200, 820, 200, 820, 400, 520, 400}},
    {"vertical only, up", 0, -300,
     {400, -100, 700, -100, 700, 100, 400, 100}, {400, -100, 700, -100, 700, 100, 400, 100}},
    {"vertical only, down", 0, 250,
     {400, 450, 700, 450, 700, 650, 400, 650}, {400, 450, 700, 450, 700, 650, 400, 650}},
    // The vertical offset moves both shapes alike and never the cut.
    {"straddling, moved down", -200, 150,
     {200, 350, 500, 350, 500, 550, 200, 550}, {350, 350, 500, 350, 500, 550, 350, 550}},
};

TEST(Hesapla, OffsetTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Quad box = {400, 200, 700, 200, 700, 400, 400, 400};
        const Quad box_before = box;
        // Stale contents, so that every entry has to be written.
        Quad moved, front;
        moved.fill(-7);
        front.fill(-7);
        x = c.dx;
        y = c.dy;
        Hesapla(box.data(), moved.data(), front.data());
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(front, c.front);
        EXPECT_EQ(box, box_before);
        EXPECT_EQ(x, c.dx);
        EXPECT_EQ(y, c.dy);
    }
}

// Drags add up without bound in a script (about 32,768 drags the width of
// the mouse's range reach the int range): the position and the corners stop
// there instead of overflowing (a corner past INT_MAX stops there too), and
// a drag back moves them off it at once.
TEST(DragSums, StopAtTheIntRange) {
    for (const int way : {1, -1}) {
        SCOPED_TRACE(way);
        x = y = 0;
        const int far = way > 0 ? 65535 : 0, near = 65535 - far;
        for (int k = 0; k < 40000; ++k) {
            click_handler(near, near);
            move_handler(far, far);
            up_handler(far, far);
        }
        const int end = way > 0 ? INT_MAX : INT_MIN;
        EXPECT_EQ(x, end);
        EXPECT_EQ(y, end);
        Quad box = {400, 200, 700, 200, 700, 400, 400, 400}, moved, front;
        Hesapla(box.data(), moved.data(), front.data());
        if (way > 0) {
            EXPECT_EQ(moved, (Quad{end, end, end, end, end, end, end, end}));
        } else {
            EXPECT_EQ(moved, (Quad{400 + end, 200 + end, 700 + end, 200 + end, 700 + end, 400 + end, 400 + end, 400 + end}));
        }
        click_handler(far, far);
        move_handler(near, near);
        EXPECT_EQ(x, end - way * 65535);
        up_handler(near, near);
    }
    x = y = 0;
}

// The three fills of the scene, each from its own line; the colours through
// RENK, which goes through Renk and still names RENK.
TEST(DragOverlapSites, TheThreeFillsAndTheirColours) {
    using bgi::Call;
    int quad[8], box[8], moved[8] = {}, front[8] = {};
    BaslangicSekilleri(quad, box);
    const bgi::KeptPass& p = keep_one_pass([&] { SahneCiz(quad, box, moved, front); });
    const char* scene = "overlap/overlap.cpp";
    const char* head = "void SahneCiz(";
    expect_sites(p, {
        {Call::Colour, 0, {scene, "RENK(GREEN)", head, "SahneCiz", "RENK"}},
        {Call::FillStyle, 0, {scene, "RENK(GREEN)", head, "SahneCiz", "RENK"}},
        {Call::Polygon, 0, {scene, "fillpoly(4, moved)", head, "SahneCiz", ""}},
        {Call::FillStyle, 1, {scene, "RENK(BLUE)", head, "SahneCiz", "RENK"}},
        {Call::Polygon, 1, {scene, "fillpoly(4, quad)", head, "SahneCiz", ""}},
        {Call::Polygon, 2, {scene, "fillpoly(4, front)", head, "SahneCiz", ""}},
    });
}

}  // namespace
