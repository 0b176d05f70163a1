// The shared surface viewer controls: menu presses, drags in each mode, and
// the release. The view variables are defined here with values of our own,
// as each viewer program defines them with its own.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/surface_controls.h"

int xBuyut, yBuyut, xKaydir, yKaydir, alfa, beta, Tip, tmpClickX, tmpClickY, tmpX, tmpY;
bool cizik, boya, egik, click;

namespace {

struct SurfaceControls : ::testing::Test {
    void SetUp() override {
        xBuyut = 100, yBuyut = 100, xKaydir = 200, yKaydir = 200;
        alfa = 0, beta = 0, Tip = 0;
        cizik = true, boya = false, egik = false, click = false;
        tmpClickX = tmpClickY = tmpX = tmpY = 0;
    }
};

// What one press from the start state leaves behind.
struct PressCase {
    int x, y;
    int tip;
    bool boya, egik, cizik, click;
};

TEST_F(SurfaceControls, PressTable) {
    const PressCase cases[] = {
        // Each box: both ends of its hit range, in the top and bottom hit rows.
        {11, 11, 0, false, false, true, false},  {19, 19, 0, false, false, true, false},
        {25, 11, 1, false, false, true, false},  {33, 19, 1, false, false, true, false},
        {39, 11, 2, false, false, true, false},  {47, 19, 2, false, false, true, false},
        {53, 11, 0, true, false, true, false},   {61, 19, 0, true, false, true, false},
        {67, 11, 0, false, true, true, false},   {75, 19, 0, false, true, true, false},
        {81, 11, 0, false, false, false, false}, {89, 19, 0, false, false, false, false},
        // Left and right outlines of every box: in the row, so nothing at all.
        {10, 15, 0, false, false, true, false},  {20, 15, 0, false, false, true, false},
        {24, 15, 0, false, false, true, false},  {34, 15, 0, false, false, true, false},
        {38, 15, 0, false, false, true, false},  {48, 15, 0, false, false, true, false},
        {52, 15, 0, false, false, true, false},  {62, 15, 0, false, false, true, false},
        {66, 15, 0, false, false, true, false},  {76, 15, 0, false, false, true, false},
        {80, 15, 0, false, false, true, false},  {90, 15, 0, false, false, true, false},
        // Between boxes and far right of the strip, still in its row.
        {21, 15, 0, false, false, true, false},  {400, 15, 0, false, false, true, false},
        {0, 15, 0, false, false, true, false},   {65535, 19, 0, false, false, true, false},
        // Top and bottom outlines lie outside the row: a drag begins.
        {29, 10, 0, false, false, true, true},   {57, 20, 0, false, false, true, true},
        {15, 0, 0, false, false, true, true},    {85, 599, 0, false, false, true, true},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "press at (" << c.x << ", " << c.y << ")");
        SetUp();
        click_handler(c.x, c.y);
        EXPECT_EQ(Tip, c.tip);
        EXPECT_EQ(boya, c.boya);
        EXPECT_EQ(egik, c.egik);
        EXPECT_EQ(cizik, c.cizik);
        EXPECT_EQ(click, c.click);
    }
}

TEST_F(SurfaceControls, TogglesFlipOnEveryPressAndModeStays) {
    click_handler(43, 15);
    click_handler(57, 15);
    click_handler(57, 15);
    click_handler(71, 15);
    click_handler(85, 15);
    EXPECT_EQ(Tip, 2);
    EXPECT_FALSE(boya);
    EXPECT_TRUE(egik);
    EXPECT_FALSE(cizik);
    click_handler(15, 15);
    EXPECT_EQ(Tip, 0);
}

TEST_F(SurfaceControls, MenuPressDuringDragLeavesClickSet) {
    click_handler(300, 300);
    click_handler(29, 15);
    EXPECT_TRUE(click);
    EXPECT_EQ(Tip, 1);
    click_handler(400, 15);
    EXPECT_TRUE(click);
}

TEST_F(SurfaceControls, DragPressSavesThePairOfTheCurrentMode) {
    xKaydir = 1, yKaydir = 2, xBuyut = 3, yBuyut = 4, alfa = 5, beta = 6;
    const int expected[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (int tip = 0; tip < 3; ++tip) {
        SCOPED_TRACE(tip);
        Tip = tip;
        click_handler(310, 420);
        EXPECT_TRUE(click);
        EXPECT_EQ(tmpClickX, 310);
        EXPECT_EQ(tmpClickY, 420);
        EXPECT_EQ(tmpX, expected[tip][0]);
        EXPECT_EQ(tmpY, expected[tip][1]);
        up_handler(0, 0);
    }
}

TEST_F(SurfaceControls, ShiftAndScaleFollowThePointerRightAndUp) {
    click_handler(300, 300);
    move_handler(350, 260);
    EXPECT_EQ(xKaydir, 250);
    EXPECT_EQ(yKaydir, 240);
    up_handler(0, 0);

    Tip = 1;
    click_handler(300, 300);
    move_handler(290, 330);
    EXPECT_EQ(xBuyut, 90);
    EXPECT_EQ(yBuyut, 70);
    // The other modes' pairs are untouched.
    EXPECT_EQ(xKaydir, 250);
    EXPECT_EQ(alfa, 0);
}

TEST_F(SurfaceControls, NegativeScales) {
    Tip = 1;
    click_handler(300, 300);
    move_handler(50, 600);
    EXPECT_EQ(xBuyut, -150);
    EXPECT_EQ(yBuyut, -200);
}

TEST_F(SurfaceControls, RotateRemaindersKeepTheSignOfTheDividend) {
    Tip = 2;
    alfa = 10;
    click_handler(300, 300);
    struct {
        int x, y, alfa, beta;
    } moves[] = {
        {310, 300, 0, 0},      // right decreases alfa
        {700, 300, -30, 0},    // 10 - 400 = -390
        {300, 0, 10, 300},     // up increases beta
        {300, 50, 10, 250},
        {300, 700, 10, -40},   // 0 - 400
        {0, 0, 310, 300},      // 10 + 300
        {0, 65535, 310, -75},  // 300 - 65535 = -65235
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(::testing::Message() << "move to (" << m.x << ", " << m.y << ")");
        move_handler(m.x, m.y);
        EXPECT_EQ(alfa, m.alfa);
        EXPECT_EQ(beta, m.beta);
    }
}

TEST_F(SurfaceControls, DragsNeverDrift) {
    const int tips[] = {0, 1, 2};
    for (int tip : tips) {
        SCOPED_TRACE(tip);
        SetUp();
        Tip = tip;
        click_handler(400, 400);
        for (int k = 0; k < 50; ++k) move_handler(400 + k * 7 % 13, 400 - k * 5 % 11);
        move_handler(400, 400);
        EXPECT_EQ(xKaydir, 200);
        EXPECT_EQ(yKaydir, 200);
        EXPECT_EQ(xBuyut, 100);
        EXPECT_EQ(yBuyut, 100);
        EXPECT_EQ(alfa, 0);
        EXPECT_EQ(beta, 0);
    }
}

// Shifts and scales add up over any number of drags: after 40,000 drags the
// width of the mouse's range they stop at the int range, either way, and one
// drag back leaves it.
TEST_F(SurfaceControls, ShiftsAndScalesStopAtTheIntRange) {
    for (const int tip : {0, 1}) {
        for (const int way : {1, -1}) {
            SCOPED_TRACE(std::to_string(tip) + " " + std::to_string(way));
            SetUp();
            Tip = tip;
            const int far = way > 0 ? 65535 : 30, near = 65535 + 30 - far;
            for (int k = 0; k < 40000; ++k) {
                click_handler(near, 65535 + 30 - near);
                move_handler(far, 65535 + 30 - far);
                up_handler(far, 65535 + 30 - far);
            }
            const int end = way > 0 ? INT_MAX : INT_MIN;
            EXPECT_EQ(tip == 0 ? xKaydir : xBuyut, end);
            EXPECT_EQ(tip == 0 ? yKaydir : yBuyut, end);
            click_handler(far, 65535 + 30 - far);
            move_handler(near, 65535 + 30 - near);
            EXPECT_EQ(tip == 0 ? xKaydir : xBuyut, end - way * 65505);
        }
    }
}

TEST_F(SurfaceControls, MovesWithoutPressAndReleaseWithoutPressChangeNothing) {
    move_handler(500, 100);
    up_handler(500, 100);
    move_handler(10, 590);
    EXPECT_FALSE(click);
    EXPECT_EQ(xKaydir, 200);
    EXPECT_EQ(yKaydir, 200);

    // After a drag ends, the pointer no longer drags.
    click_handler(300, 300);
    move_handler(310, 300);
    up_handler(65535, 65535);
    move_handler(500, 500);
    EXPECT_FALSE(click);
    EXPECT_EQ(xKaydir, 210);
    EXPECT_EQ(yKaydir, 200);
}

}  // namespace
