// The layer in a real window: Xvfb started here, real X input through xdotool.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run.h"
#include "tests/support/xsession.h"

namespace {

// Drives the probe programs in a real X window and checks what they print, what they show and how
// they end. One X session serves the whole suite, while each test starts its own WindowRun, so
// pointer and button state in the X server can outlast a program. A test sends input with xdotool,
// waits for the matching output line, and lets the window settle before it takes a screenshot.
// Each run is finally ended by a key or the close box, and exit status 1 is expected.
class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x_ = new XSession; }
    static void TearDownTestSuite() { delete x_; }
    // A fatal failure here keeps the test body from running, so no test tries to open a window on
    // a session that did not start.
    void SetUp() override { ASSERT_TRUE(x_->ok()) << x_->error; }
    static XSession* x_;
};
XSession* Window::x_ = nullptr;

TEST_F(Window, OpensTitledAndShowsWhatTheScriptedRunShows) {
    WindowRun w(*x_, "bgi_probe");
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.title(), "bgi_probe");
    int width, height;
    w.size(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    w.xdotool("mousemove --window %W 123 456 click 1 mousemove --window %W 200 150");
    ASSERT_TRUE(w.wait_output("down 123 456\nup 123 456\n")) << w.output();
    ASSERT_TRUE(w.wait_output("move 200 150\n")) << w.output();
    w.settle();
    // The script repeats the reported press, release and last move, and its pass draws them before
    // the shot. An empty result from the comparison means the pictures match.
    RunResult scripted = run_program("bgi_probe", "down 123 456\nup 123 456\nmove 200 150\npass\nshot s.png\n");
    EXPECT_EQ(compare_pictures(scripted.picture("s.png"), w.screenshot()), "");

    w.xdotool("key a");
    EXPECT_EQ(w.wait_exit(), 1);
}

// A program drawing on the page it shows: the page goes up whole each time,
// never half cleared, as in the scripted run.
TEST_F(Window, APageDrawnWhileShownGoesUpWhole) {
    WindowRun w(*x_, "one_page");
    ASSERT_TRUE(w.ok());
    w.xdotool("mousemove --window %W 300 200 click 1");
    ASSERT_TRUE(w.wait_output("down 300 200\n")) << w.output();
    w.settle();
    RunResult scripted = run_program("one_page", "down 300 200\nup 300 200\npass\nshot s.png\n");
    // One screenshot could miss a half-drawn page, so the same picture is looked at twenty times
    // while the program keeps drawing.
    for (int look = 0; look < 20; ++look) {
        EXPECT_EQ(compare_pictures(scripted.picture("s.png"), w.screenshot()), "") << "look " << look;
        w.settle(20);
    }
    w.xdotool("key a");
    EXPECT_EQ(w.wait_exit(), 1);
}

TEST_F(Window, ResizedWindowScalesThePictureAndMapsPositionsBack) {
    WindowRun w(*x_, "bgi_probe");
    ASSERT_TRUE(w.ok());
    // Wider: the page keeps its size, centred between black bars 100 wide.
    w.xdotool("windowsize %W 1000 600");
    w.settle();
    // The bars are (1000 - 800) / 2 = 100 wide, so window x 500 is page x 400; y is unchanged.
    w.xdotool("mousemove --window %W 500 300 click 1");
    ASSERT_TRUE(w.wait_output("down 400 300\nup 400 300\n")) << w.output();
    w.settle();
    Picture p = w.screenshot();
    ASSERT_EQ(p.width, 1000);
    EXPECT_EQ(p.at(99, 300), 0x000000u);   // bar
    EXPECT_EQ(p.at(100, 300), 0xFFFFFFu);  // the frame's left edge
    EXPECT_EQ(p.at(899, 300), 0xFFFFFFu);  // its right edge
    // Row 297 lies inside the filled marker (295 to 305) but clear of the release outline on row
    // 296 and the pointer line on row 300, which have other colours.
    EXPECT_EQ(p.at(500, 297), 0x00FF00u);  // the press marker

    // Smaller: half size, then taller than wide, with bars above and below.
    w.xdotool("windowsize %W 400 400");
    w.settle();
    // The scale is 400 / 800 = 0.5, so the picture is 300 high with bars of 50: (100, 125) becomes
    // (200, (125 - 50) * 2) = (200, 150).
    w.xdotool("mousemove --window %W 100 125 click 1");
    ASSERT_TRUE(w.wait_output("down 200 150\nup 200 150\n")) << w.output();
    w.xdotool("mousemove --window %W 100 20 click 1");  // on the bar: not reported
    // This move lands on the picture, at (20, 20). Its line follows anything the click on the bar
    // would have printed, so waiting for it makes the absence check below meaningful.
    w.xdotool("mousemove --window %W 10 60");
    ASSERT_TRUE(w.wait_output("move 20 20\n")) << w.output();
    std::string out = w.output();
    // The search starts just past the known press, so a match could only be a later one.
    EXPECT_EQ(out.find("down", out.find("down 200 150") + 1), std::string::npos) << out;
    w.settle();
    p = w.screenshot();
    EXPECT_EQ(p.at(200, 49), 0x000000u);
    EXPECT_EQ(p.at(200, 50), 0xFFFFFFu);
    w.xdotool("key a");
    EXPECT_EQ(w.wait_exit(), 1);
}

TEST_F(Window, QuickSecondPressIsADoubleClick) {
    WindowRun w(*x_, "bgi_probe");
    ASSERT_TRUE(w.ok());
    w.xdotool("mousemove --window %W 300 200 click --repeat 2 --delay 80 1");
    ASSERT_TRUE(w.wait_output("up 300 200\ndblclick 300 200\nup 300 200\n")) << w.output();
    // A third quick press starts a new run; presses apart are two presses.
    const std::string apart = " sleep " + std::to_string(kPressesApartMs / 1000.0) + " click 1";
    // The first click follows the double-click closely and is the third quick press; each "apart"
    // then sleeps, in seconds, before one more click. All three must come out as plain downs.
    w.xdotool("click --delay 80 1" + apart + apart);
    ASSERT_TRUE(w.wait_output("dblclick 300 200\nup 300 200\ndown 300 200\nup 300 200\ndown 300 200\nup 300 200\n"
                              "down 300 200\nup 300 200\n"))
        << w.output();
    w.xdotool("key a");
    EXPECT_EQ(w.wait_exit(), 1);
}

TEST_F(Window, ReleaseOutsideIsNotReported) {
    WindowRun w(*x_, "bgi_probe");
    ASSERT_TRUE(w.ok());
    w.xdotool("mousemove --window %W 100 100 mousedown 1 mousemove --window %W 1000 800 mouseup 1");
    // Coming back inside gives a line to wait for, after which a reported release would already be
    // in the output.
    w.xdotool("mousemove --window %W 300 310");
    ASSERT_TRUE(w.wait_output("move 300 310\n")) << w.output();
    EXPECT_EQ(w.output().find("up "), std::string::npos) << w.output();
    w.xdotool("key a");
    EXPECT_EQ(w.wait_exit(), 1);
}

TEST_F(Window, WhichKeysEndTheProgram) {
    struct Case { const char* keys; bool ends; };
    for (const Case& c : {Case{"F10", false}, Case{"Shift_L", false}, Case{"alt+x", false}, Case{"F12", false},
                          Case{"F5", true}, Case{"Escape", true}, Case{"Return", true}, Case{"ctrl+c", true},
                          Case{"Left", true}, Case{"KP_5", true}, Case{"space", true}}) {
        SCOPED_TRACE(c.keys);
        WindowRun w(*x_, "bgi_probe");
        ASSERT_TRUE(w.ok());
        w.xdotool("mousemove --window %W 400 300");
        w.xdotool(std::string("key ") + c.keys);
        if (c.ends) {
            EXPECT_EQ(w.wait_exit(), 1);
        } else {
            // A key that is ignored leaves nothing to wait for, so the program gets time to exit
            // wrongly; the ordinary key afterwards shows it still responds.
            w.settle(400);
            EXPECT_TRUE(w.running());
            w.xdotool("key a");
            EXPECT_EQ(w.wait_exit(), 1);
        }
    }
}

TEST_F(Window, CloseBoxEndsTheProgramAlsoMidDrag) {
    for (bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "mid-drag" : "idle");
        WindowRun w(*x_, "bgi_probe");
        ASSERT_TRUE(w.ok());
        if (dragging) {
            w.xdotool("mousemove --window %W 100 100 mousedown 1 mousemove --window %W 150 150");
            // Seeing the move line proves the drag has reached the program before the window is
            // closed.
            ASSERT_TRUE(w.wait_output("move 150 150\n"));
        }
        w.close_box();
        EXPECT_EQ(w.wait_exit(), 1);
        // The button is held in the shared X server, not in the program, so it is released here
        // for whatever runs next.
        if (dragging) w.xdotool("mouseup 1");
    }
}

}  // namespace
