// The programs in real windows: Xvfb started here, real presses, moves,
// releases and keys through xdotool, and the window's own pixels read back
// and held against what the scripted run of the same steps shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bgi/graphics.h"
#include "programs.h"
#include "tests/support/run.h"
#include "tests/support/xsession.h"

namespace {

using programs::Program;

std::string demo_script(const Program& p) {
    std::ifstream in(p.script);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string event(int code, int x, int y) {
    return "event " + std::to_string(code) + " " + std::to_string(x) + " " + std::to_string(y);
}

// The steps of a script up to one of its pass lines, as a user makes them:
// xdotool commands, and the mouse messages the program must get from them.
struct Stretch {
    std::string input;
    std::vector<std::string> events;
};

// Turns a script's mouse lines into real pointer input, cut at its pass
// lines; a shot line ends it. A real pointer has to get to a press, so a
// move comes before it (which only a drag notices), and a button still held
// is let go before the next press.
std::vector<Stretch> by_hand(const std::string& script) {
    std::vector<Stretch> out(1);
    int px = -1, py = -1;  // where the pointer is: off the window at first
    bool held = false;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string cmd;
        int x = 0, y = 0;
        if (!(words >> cmd) || cmd[0] == '#') continue;
        words >> x >> y;
        Stretch& s = out.back();
        auto go = [&] {
            if (x == px && y == py) return;
            s.input += " mousemove --window %W " + std::to_string(x) + " " + std::to_string(y);
            s.events.push_back(event(WM_MOUSEMOVE, x, y));
            px = x, py = y;
        };
        if (cmd == "pass") {
            out.emplace_back();
        } else if (cmd == "shot") {
            break;
        } else if (cmd == "move") {
            go();
        } else if (cmd == "down" || cmd == "dblclick") {
            if (held) {
                s.input += " mouseup 1";
                s.events.push_back(event(WM_LBUTTONUP, px, py));
            }
            go();
            s.input += " mousedown 1";
            s.events.push_back(event(cmd == "down" ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, x, y));
            held = true;
        } else if (cmd == "up" && held) {
            go();
            s.input += " mouseup 1";
            s.events.push_back(event(WM_LBUTTONUP, x, y));
            held = false;
        } else {
            ADD_FAILURE() << "no real input for the script line: " << line;
        }
    }
    return out;
}

// Performs the script's steps in the window, each stretch followed by a pass
// of the program after its last message; then two more, so that the window
// shows the end state.
::testing::AssertionResult play(WindowRun& w, const std::string& script) {
    for (const Stretch& s : by_hand(script)) {
        if (!s.input.empty() && !w.xdotool(s.input)) return ::testing::AssertionFailure() << "xdotool" << s.input;
        for (const std::string& e : s.events)
            if (!w.wait_trace(e)) return ::testing::AssertionFailure() << "never got: " << e;
        if (!w.wait_trace("", 1)) return ::testing::AssertionFailure() << "no pass after:" << s.input;
    }
    if (!w.wait_trace("", 2)) return ::testing::AssertionFailure() << "no pass at the end";
    return ::testing::AssertionSuccess();
}

// What the scripted run of `steps` shows after one more pass.
Picture scripted(const std::string& program, const std::string& steps) {
    RunResult r = run_program(program, steps + "pass\nshot s.png\n");
    EXPECT_EQ(r.status, 1) << r.err;
    return r.picture("s.png");
}

// A window larger or smaller than the page shows it scaled to fit, aspect
// kept, centred between black bars: each window pixel must be black on the
// bars and, on the page, the colour of one of the page pixels it covers.
std::string compare_scaled(const Picture& page, const Picture& shot) {
    const int W = page.width, H = page.height, w = shot.width, h = shot.height;
    int rw = w, rh = h;
    if (static_cast<long long>(w) * H <= static_cast<long long>(h) * W)
        rh = static_cast<int>(static_cast<long long>(w) * H / W);
    else
        rw = static_cast<int>(static_cast<long long>(h) * W / H);
    const int rx = (w - rw) / 2, ry = (h - rh) / 2;
    Picture drawn = shot;  // the page scaled by its first covered pixel, to save on failure
    std::string first;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t got = shot.at(x, y), want = 0;
            bool ok = got == 0;
            if (x >= rx && x < rx + rw && y >= ry && y < ry + rh) {
                const int sx0 = (x - rx) * W / rw, sx1 = ((x - rx + 1) * W - 1) / rw;
                const int sy0 = (y - ry) * H / rh, sy1 = ((y - ry + 1) * H - 1) / rh;
                want = page.at(sx0, sy0);
                ok = false;
                for (int sy = sy0; sy <= sy1 && !ok; ++sy)
                    for (int sx = sx0; sx <= sx1 && !ok; ++sx) ok = page.at(sx, sy) == got;
            }
            drawn.rgb[static_cast<size_t>(y) * w + x] = want;
            if (!ok && first.empty()) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "window pixel (%d, %d) is %06X, expected %06X", x, y, got, want);
                first = buf;
            }
        }
    return first.empty() ? "" : first + "; " + compare_pictures(drawn, shot);
}

// Lets go of the button however the test ends: the server keeps it held.
struct Release {
    WindowRun& w;
    ~Release() { w.xdotool("mouseup 1"); }
};

class ProgramsInWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x_ = new XSession; }
    static void TearDownTestSuite() {
        delete x_;
        x_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(x_->ok()) << x_->error; }

    // The program in its window, with the pointer put off the window so that
    // the first move onto it is a real one.
    static std::unique_ptr<WindowRun> start(const std::string& program) {
        auto w = std::make_unique<WindowRun>(*x_, program);
        if (w->ok()) w->xdotool("mousemove 1279 1023");
        return w;
    }
    static XSession* x_;
};
XSession* ProgramsInWindows::x_ = nullptr;

class EachProgram : public ProgramsInWindows, public ::testing::WithParamInterface<Program> {};

TEST_P(EachProgram, DemoByHandShowsTheScriptedPictureAndALetterEndsIt) {
    const Program& p = GetParam();
    auto w = start(p.name);
    ASSERT_TRUE(w->ok());
    Release release{*w};
    EXPECT_EQ(w->title(), p.name);
    EXPECT_EQ(x_->windows_named(p.name), 1);
    int width, height;
    w->size(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    const std::string script = demo_script(p);
    ASSERT_FALSE(script.empty());
    ASSERT_TRUE(play(*w, script));
    RunResult r = run_program(p.name, script);
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(compare_pictures(r.picture(std::string(p.name) + ".png"), w->screenshot()), "");

    w->xdotool("key a");
    EXPECT_EQ(w->wait_exit(), 1);
}

TEST_P(EachProgram, F10AndALoneShiftGoOnF5Ends) {
    auto w = start(GetParam().name);
    ASSERT_TRUE(w->ok());
    w->xdotool("mousemove --window %W 400 300");
    ASSERT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 400, 300)));
    int y = 300;
    for (const char* key : {"F10", "Shift_L", "F10 Shift_R"}) {
        SCOPED_TRACE(key);
        // A move after the key: a pass after its message shows the loop went on.
        ++y;
        w->xdotool(std::string("key ") + key + " mousemove --window %W 400 " + std::to_string(y));
        EXPECT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 400, y), 1));
        EXPECT_TRUE(w->running());
    }
    w->xdotool("key F5");
    EXPECT_EQ(w->wait_exit(), 1);
    EXPECT_TRUE(w->wait_trace("event key"));
}

TEST_P(EachProgram, CloseBoxEndsItAlsoMidDrag) {
    for (bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "mid-drag" : "idle");
        auto w = start(GetParam().name);
        ASSERT_TRUE(w->ok());
        Release release{*w};
        if (dragging) {
            w->xdotool("mousemove --window %W 400 300 mousedown 1 mousemove --window %W 420 320");
            ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONDOWN, 400, 300)));
            ASSERT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 420, 320), 1));
        } else {
            ASSERT_TRUE(w->wait_trace("", 1));
        }
        w->close_box();
        EXPECT_EQ(w->wait_exit(), 1);
        EXPECT_TRUE(w->wait_trace("event close"));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EachProgram, ::testing::ValuesIn(programs::kAll),
                         [](const auto& info) { return std::string(info.param.name); });

using AcrossPrograms = ProgramsInWindows;

// Presses on surface_view's fill box: a quick second press is a double-click,
// which no program registers, so it toggles nothing.
TEST_F(AcrossPrograms, QuickSecondPressOnTheFillBoxTogglesOncePressesApartTwice) {
    const Picture off = scripted("surface_view", ""), on = scripted("surface_view", "down 57 15\nup 57 15\n");
    ASSERT_NE(off.rgb, on.rgb);
    auto w = start("surface_view");
    ASSERT_TRUE(w->ok());
    Release release{*w};

    w->xdotool("mousemove --window %W 57 15 click --repeat 2 --delay 40 1");
    for (int code : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        ASSERT_TRUE(w->wait_trace(event(code, 57, 15))) << code;
    ASSERT_TRUE(w->wait_trace("", 2));
    EXPECT_EQ(compare_pictures(on, w->screenshot()), "");

    // After a double-click the next press is a plain one however soon;
    // the one after it, the double-click time on, is too.
    for (const Picture* shown : {&off, &on}) {
        w->xdotool("click 1");
        ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONDOWN, 57, 15)));
        ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONUP, 57, 15), 2));
        EXPECT_EQ(compare_pictures(*shown, w->screenshot()), "");
        if (shown == &off) std::this_thread::sleep_for(std::chrono::milliseconds(kPressesApartMs));
    }
}

TEST_F(AcrossPrograms, QuickDoubleClickInBsplineEditAddsOnePoint) {
    auto w = start("bspline_edit");
    ASSERT_TRUE(w->ok());
    Release release{*w};
    w->xdotool("mousemove --window %W 400 300 click --repeat 2 --delay 40 1");
    for (int code : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        ASSERT_TRUE(w->wait_trace(event(code, 400, 300))) << code;
    ASSERT_TRUE(w->wait_trace("", 2));
    EXPECT_EQ(compare_pictures(scripted("bspline_edit", "down 400 300\nup 400 300\n"), w->screenshot()), "");
    w->xdotool("key a");
    EXPECT_EQ(w->wait_exit(), 1);
    EXPECT_EQ(w->output(), "Ekle 1\n");
}

// drag_overlap: the release outside the window never reaches the program, so
// the rectangle follows the pointer back in until a release over the window.
TEST_F(AcrossPrograms, ReleaseOutsideTheWindowLeavesTheDragGoing) {
    auto w = start("drag_overlap");
    ASSERT_TRUE(w->ok());
    Release release{*w};
    w->xdotool("mousemove --window %W 600 300 mousedown 1 mousemove --window %W 700 300 "
               "mousemove --window %W 900 300 mouseup 1 mousemove --window %W 500 350");
    ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONDOWN, 600, 300)));
    ASSERT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 700, 300)));
    ASSERT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 500, 350), 2));
    const std::string dragged = "down 600 300\nmove 700 300\nmove 500 350\n";
    EXPECT_EQ(compare_pictures(scripted("drag_overlap", dragged), w->screenshot()), "");

    w->xdotool("click 1 mousemove --window %W 300 300");
    ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONUP, 500, 350)));
    ASSERT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 300, 300), 2));
    EXPECT_EQ(compare_pictures(scripted("drag_overlap", dragged + "down 500 350\nup 500 350\nmove 300 300\n"),
                               w->screenshot()),
              "");
}

// bezier_edit, larger and then smaller (and wider than the page): presses on
// control points are mapped back into the page and still drag them.
TEST_F(AcrossPrograms, ResizedWindowStillPicksControlPoints) {
    auto w = start("bezier_edit");
    ASSERT_TRUE(w->ok());
    Release release{*w};
    auto resize = [&](int width, int height) {
        w->xdotool("windowsize %W " + std::to_string(width) + " " + std::to_string(height));
        int got_w = 0, got_h = 0;
        for (int i = 0; i < 500 && (got_w != width || got_h != height); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            w->size(got_w, got_h);
        }
        return got_w == width && got_h == height && w->wait_trace("", 2);
    };

    ASSERT_TRUE(resize(1200, 900));
    w->xdotool("mousemove --window %W 150 300 mousedown 1 mousemove --window %W 300 450 mouseup 1");
    ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONDOWN, 100, 200)));
    ASSERT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 200, 300)));
    ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONUP, 200, 300), 2));
    std::string steps = "down 100 200\nmove 200 300\nup 200 300\n";
    EXPECT_EQ(compare_scaled(scripted("bezier_edit", steps), w->screenshot()), "");

    // 500 x 300: the page is 400 x 300 with bars 50 wide on either side.
    ASSERT_TRUE(resize(500, 300));
    w->xdotool("mousemove --window %W 400 150 mousedown 1 mousemove --window %W 350 200 mouseup 1");
    ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONDOWN, 700, 300)));
    ASSERT_TRUE(w->wait_trace(event(WM_MOUSEMOVE, 600, 400)));
    ASSERT_TRUE(w->wait_trace(event(WM_LBUTTONUP, 600, 400), 2));
    steps += "down 700 300\nmove 600 400\nup 600 400\n";
    Picture shot = w->screenshot();
    EXPECT_EQ(compare_scaled(scripted("bezier_edit", steps), shot), "");
    ASSERT_EQ(shot.width, 500);
    EXPECT_EQ(shot.at(49, 150), 0x000000u);
    EXPECT_EQ(shot.at(450, 150), 0x000000u);
}

}  // namespace
