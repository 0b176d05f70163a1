// Extreme views of the two surface viewers, and what a student's mouse does
// to every program: each run ends normally, in bounded time, and where the
// picture is defined it is the expected one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/robust.h"
#include "tests/support/run.h"

namespace {

struct Viewer {
    const char* name;
    int scale[2], shift[2];  // starting xBuyut, yBuyut and xKaydir, yKaydir
};
const Viewer kViewers[] = {{"surface_view", {200, 150}, {200, 300}}, {"bezier_surface", {100, 100}, {200, 200}}};

// Builds a script that sets the view variables by pressing the menu boxes
// and dragging, as a user would (with a script's reach, 0..65535).
class ViewScript {
public:
    explicit ViewScript(const Viewer& v)
        : menu_(programs::find(v.name)->menu), pair_{{v.shift[0], v.shift[1]}, {v.scale[0], v.scale[1]}, {0, 0}} {}

    // A press at the centre of menu box k, as programs.json has it.
    ViewScript& box(int k) {
        const std::string at = std::to_string(menu_[k].centre_x()) + " " + std::to_string(menu_[k].centre_y());
        text_ += "down " + at + "\nup " + at + "\n";
        return *this;
    }
    // Shift (mode 0) or scale (mode 1) to exactly (a, b), in drags of at most 60000.
    ViewScript& set(int mode, long a, long b) {
        box(mode);
        long& pa = pair_[mode][0];
        long& pb = pair_[mode][1];
        while (pa != a || pb != b) {
            long dx = clamp(a - pa), dy = clamp(b - pb);
            drag(dx, dy);
            pa += dx, pb += dy;
        }
        return *this;
    }
    // A turn drag: the angles move by -dx and +dy degrees, modulo 360.
    ViewScript& turn(long dx, long dy) {
        box(2);
        drag(clamp(dx), clamp(dy));
        return *this;
    }
    std::string text() const { return text_ + "pass 3\nshot v.png\n"; }

private:
    static long clamp(long d) { return d > 60000 ? 60000 : d < -60000 ? -60000 : d; }
    // Press, then move by (dx, dy) (dy upward), away from the menu row.
    void drag(long dx, long dy) {
        const long px = dx < 0 ? -dx : 0, py = dy > 0 ? dy + 20 : 20;
        text_ += "down " + std::to_string(px) + " " + std::to_string(py) + "\nmove " + std::to_string(px + dx) +
                 " " + std::to_string(py - dy) + "\npass\nup 0 0\n";
    }
    std::span<const programs::MenuBox> menu_;
    long pair_[3][2];
    std::string text_;
};

enum class Expect { Runs, NothingOnThePage, AllAtTheOrigin };

struct ViewCase {
    const char* what;
    int scale[2];
    int shift[2];
    bool fill, perspective;
    int turn[2];
    Expect expect;
};

// Fill and edges are on in every case; the shift is set after the scale.
const ViewCase kViewCases[] = {
    {"largest scale", {65535, 65535}, {400, 300}, true, false, {0, 0}, Expect::Runs},
    {"largest scale in perspective", {65535, 65535}, {400, 300}, true, true, {30, 20}, Expect::Runs},
    {"most negative scale", {-65535, -65535}, {400, 300}, true, false, {0, 0}, Expect::Runs},
    {"negative scale in perspective", {-5000, -5000}, {400, 300}, true, true, {-100, 45}, Expect::Runs},
    {"points behind the eye", {3000, 3000}, {400, 300}, true, true, {0, 0}, Expect::Runs},
    {"scale one way only", {65535, 0}, {400, 300}, true, true, {10, 10}, Expect::Runs},
    {"angles past 360 both ways", {200, 150}, {400, 300}, true, true, {1000, -1000}, Expect::Runs},
    {"shift far right and up", {200, 150}, {65535, 65535}, true, false, {0, 0}, Expect::NothingOnThePage},
    {"shift far left and down", {200, 150}, {-65535, -65535}, true, true, {0, 0}, Expect::NothingOnThePage},
    {"huge scale shifted away", {65535, 65535}, {-65535, 65535}, true, false, {0, 0}, Expect::Runs},
    {"zero scale", {0, 0}, {400, 300}, true, false, {45, 45}, Expect::AllAtTheOrigin},
    {"zero scale in perspective", {0, 0}, {400, 300}, true, true, {0, 0}, Expect::AllAtTheOrigin},
};

bool in_strip(int x, int y) { return x <= 100 && y <= 25; }

TEST(RobustViews, ExtremeViewsEndInTimeWithTheExpectedPicture) {
    for (const Viewer& v : kViewers) {
        for (const ViewCase& c : kViewCases) {
            SCOPED_TRACE(std::string(v.name) + ": " + c.what);
            ViewScript s(v);
            s.set(1, c.scale[0], c.scale[1]).set(0, c.shift[0], c.shift[1]).turn(c.turn[0], c.turn[1]);
            s.box(3);                    // fill on
            if (c.perspective) s.box(4);  // perspective on
            const auto start = std::chrono::steady_clock::now();
            RunResult r = run_program(v.name, s.text());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ASSERT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_LT(seconds, 30.0);
            Picture p = r.picture("v.png");
            ASSERT_EQ(p.width, 800);
            const int ox = c.shift[0], oy = 600 - c.shift[1];  // the origin on the page
            int lit = 0;
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 800; ++x) {
                    if (p.at(x, y) == 0 || in_strip(x, y)) continue;
                    ++lit;
                    if (c.expect == Expect::NothingOnThePage) {
                        ADD_FAILURE() << "lit pixel at " << x << "," << y;
                    }
                    const bool near_origin = std::abs(x - ox) <= 1 && std::abs(y - oy) <= 1;
                    if (c.expect == Expect::AllAtTheOrigin && x != ox && y != oy && !near_origin) {
                        ADD_FAILURE() << "lit pixel off the axes and the origin at " << x << "," << y;
                    }
                    if (::testing::Test::HasFailure()) break;
                }
                if (::testing::Test::HasFailure()) break;
            }
            if (c.expect == Expect::AllAtTheOrigin) {
                EXPECT_GT(lit, 0) << "the axes are drawn";
            }
        }
    }
}

// What a student's mouse does, on every program.
TEST(RobustViews, AStudentsSessionLeavesEveryProgramRunning) {
    std::string thousand, spin, pile;
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 65536; };
    for (int i = 0; i < 1000; ++i) {  // a thousand clicks, some far outside the window
        const unsigned x = i % 3 ? next() % 800 : next(), y = i % 3 ? next() % 600 : next();
        thousand += "down " + std::to_string(x) + " " + std::to_string(y) + "\nup " + std::to_string(x) + " " +
                    std::to_string(y) + "\n" + (i % 50 ? "" : "pass\n");
    }
    spin = "down 43 15\nup 43 15\ndown 400 300\n";  // turn mode in the viewers
    for (int i = 0; i < 2000; ++i)
        spin += "move " + std::to_string(400 + (i * 37) % 400) + " " + std::to_string(300 + (i * 53) % 300) +
                "\n" + (i % 100 ? "" : "pass\n");
    for (int i = 0; i < 120; ++i) pile += "down 400 300\nup 400 300\n";  // past the 99 points a list holds
    pile += "pass\ndown 43 15\nup 43 15\ndown 400 300\nmove 0 0\nmove 65535 65535\nup 65535 65535\npass\n"
            "down 29 15\nup 29 15\n";
    for (int i = 0; i < 120; ++i) pile += "down 400 300\nup 400 300\n";
    const struct { const char* what; std::string script; } sessions[] = {
        {"a thousand clicks", thousand},
        {"a long spin", spin},
        {"points piled on one pixel", pile},
        {"closed mid-drag", "pass\ndown 300 300\nmove 350 250\npass\nmove 360 240\nclose\n"},
    };
    for (const robust::Program& prog : robust::programs()) {
        for (const auto& s : sessions) {
            SCOPED_TRACE(std::string(prog.name) + ": " + s.what);
            RunResult r = run_program(prog.name, s.script + "pass\nshot s.png\n");
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.picture("s.png").width, std::string(s.what) == "closed mid-drag" ? 0 : 800);
        }
    }
    // The point list stops at 99 and empties to 0 without going below.
    RunResult r = run_program("bspline_edit", pile);
    EXPECT_NE(r.out.find("Ekle 99\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Ekle 100"), std::string::npos);
    ASSERT_GT(r.out.size(), 8u);
    EXPECT_EQ(r.out.substr(r.out.size() - 8), "Cikar 0\n");
}

}  // namespace
