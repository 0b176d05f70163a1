// surface_view: the tube's mesh through points whose values are known, and
// the real program on short scripts, checked by trace lines and pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/surface_controls.h"
#include "surface/surface_mesh.h"
#include "surface/surface_render.h"
#include "tests/support/run.h"
#include "tests/support/sites.h"

namespace {

// ---------------------------------------------------------------- mesh

struct SurfaceViewMesh : ::testing::Test {
    SurfaceMesh mesh;
    void TearDown() override {
        // Back to the program's starting view for the next test.
        xBuyut = 200, yBuyut = 150, alfa = 0, beta = 0, egik = false;
    }
};

TEST_F(SurfaceViewMesh, StartingViewVariables) {
    EXPECT_EQ(xBuyut, 200);
    EXPECT_EQ(yBuyut, 150);
    EXPECT_EQ(xKaydir, 200);
    EXPECT_EQ(yKaydir, 300);
    EXPECT_TRUE(cizik);
    EXPECT_FALSE(boya);
    EXPECT_FALSE(egik);
    EXPECT_EQ(alfa, 0);
    EXPECT_EQ(beta, 0);
    EXPECT_EQ(Tip, 0);
    EXPECT_FALSE(click);
}

TEST_F(SurfaceViewMesh, StatedPointsAtTheStart) {
    build_mesh(mesh);
    EXPECT_FLOAT_EQ(mesh.view[0][0].x, -200);
    EXPECT_NEAR(mesh.view[0][0].y, 126.2206, 1e-4);
    EXPECT_EQ(mesh.view[0][0].z, 0);
    EXPECT_FLOAT_EQ(mesh.view[0][49].x, 400);
    EXPECT_NEAR(mesh.view[0][49].y, 272.7892, 1e-4);
    EXPECT_EQ(mesh.view[0][49].z, 0);
    // theta = 3.1415 is not quite pi.
    EXPECT_NEAR(mesh.view[25][0].z, 0.0117, 1e-4);
    EXPECT_NEAR(mesh.view[25][0].y, -126.2206, 1e-4);
    // Rim radii: 0.841471 and 1.818595 times yBuyut, on every ring point.
    for (int i = 0; i < 50; ++i) {
        const Point3& a = mesh.view[i][0];
        const Point3& b = mesh.view[i][49];
        EXPECT_NEAR(std::hypot(a.y, a.z), 0.841471 * 150, 1e-3) << i;
        EXPECT_NEAR(std::hypot(b.y, b.z), 1.818595 * 150, 1e-3) << i;
    }
    // The closing ring step spans 0.125845 rad, the others 0.12566.
    auto angle = [&](int i) { return std::atan2(mesh.view[i][0].z, mesh.view[i][0].y); };
    EXPECT_NEAR(angle(1) - angle(0), 0.12566, 1e-5);
    EXPECT_NEAR(angle(0) - angle(49), 0.125845, 1e-5);
}

TEST_F(SurfaceViewMesh, RotationsTurnTheStatedWays) {
    // alfa 90: +x toward +z, and cos alfa is 0.0000463, not 0.
    alfa = 90;
    build_mesh(mesh);
    const Point3& r = mesh.rotatedAlfa[0][49];  // model point (400, 272.79, 0)
    EXPECT_NEAR(r.x, 400 * 4.63268e-5, 1e-5);
    EXPECT_NEAR(r.z, 400, 1e-3);
    EXPECT_FLOAT_EQ(r.y, mesh.model[0][49].y);

    // beta 90: +y toward -z.
    alfa = 0, beta = 90;
    build_mesh(mesh);
    const Point3& v = mesh.view[0][49];
    EXPECT_NEAR(v.z, -272.7892, 1e-3);
    EXPECT_NEAR(v.y, 272.7892 * 4.63268e-5, 1e-5);
    EXPECT_FLOAT_EQ(v.x, 400);
}

TEST_F(SurfaceViewMesh, PerspectiveUsesTheUnchangedDepth) {
    // alfa 90 puts model point (0, 49) at depth 2 * xBuyut.
    egik = true;
    alfa = 90, xBuyut = 250;  // depth 500: x and y double
    build_mesh(mesh);
    EXPECT_FLOAT_EQ(mesh.view[0][49].z, 500);
    EXPECT_NEAR(mesh.view[0][49].y, 2 * 272.7892, 1e-3);
    EXPECT_NEAR(mesh.view[0][49].x, 2 * 250 * 2 * 4.63268e-5, 1e-5);

    alfa = -90, xBuyut = 500;  // depth -1000: halved
    build_mesh(mesh);
    EXPECT_FLOAT_EQ(mesh.view[0][49].z, -1000);
    EXPECT_NEAR(mesh.view[0][49].y, 272.7892 / 2, 1e-3);
}

TEST_F(SurfaceViewMesh, PointsAtOrBehindTheEyeStayUnprojected) {
    // Depth exactly 1000 at (0, 49), where the division would be by zero.
    egik = true;
    alfa = 90, xBuyut = 500;
    build_mesh(mesh);
    EXPECT_FLOAT_EQ(mesh.view[0][49].z, 1000);
    EXPECT_FALSE(eye_sees(mesh.view[0][49].z));
    EXPECT_FLOAT_EQ(mesh.view[0][49].y, mesh.rotatedAlfa[0][49].y);
    // Behind the eye (depth just above 1000): not mirrored, left as it was.
    EXPECT_GT(mesh.view[5][49].z, 1000);
    EXPECT_FLOAT_EQ(mesh.view[5][49].y, mesh.rotatedAlfa[5][49].y);
    // Just in front of it: projected, far out but finite.
    EXPECT_LT(mesh.view[26][49].z, 1000);
    EXPECT_TRUE(std::isfinite(mesh.view[26][49].y));
    EXPECT_LT(mesh.view[26][49].y, -1e8);
    EXPECT_TRUE(eye_sees(999.99994f));
}

TEST_F(SurfaceViewMesh, NegativeAndZeroScales) {
    xBuyut = -200;
    build_mesh(mesh);
    EXPECT_FLOAT_EQ(mesh.view[0][0].x, 200);
    EXPECT_FLOAT_EQ(mesh.view[0][49].x, -400);

    xBuyut = 200, yBuyut = 0;
    build_mesh(mesh);
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j) {
            EXPECT_EQ(mesh.view[i][j].y, 0);
            EXPECT_EQ(mesh.view[i][j].z, 0);
        }
}

// ---------------------------------------------------------------- program

constexpr const char* kFillOn = "down 57 15\n";
constexpr int kBright194 = 0x4000000 + 255 * 65536 + 194 * 256 + 194;  // (194, 194, 255)
constexpr int kDark152 = 0x4000000 + 200 * 65536 + 152 * 256 + 152;    // (152, 152, 200)

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

int blue_of(const std::string& setfillstyle_line) {
    return (std::stoi(setfillstyle_line.substr(setfillstyle_line.rfind(' ') + 1)) >> 16) & 0xFF;
}

TEST(SurfaceView, StartShowsStripAxesAndWhiteEdges) {
    RunResult r = run_program("surface_view", "pass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    std::vector<std::string> p = r.pass(1);
    const std::vector<std::string> head = {
        "setactivepage 1", "clearviewport",
        "setcolor 2", "rectangle 10 10 20 20", "setcolor 4", "rectangle 24 10 34 20",
        "setcolor 1", "rectangle 38 10 48 20", "setcolor 5", "rectangle 52 10 62 20",
        "setcolor 7", "rectangle 66 10 76 20", "setcolor 6", "rectangle 80 10 90 20",
        "setcolor 15", "rectangle 12 12 18 18", "rectangle 82 12 88 18",
        "setcolor 8", "line 0 300 800 300", "line 200 600 200 0",
        "setcolor 15", "line 0 174 12 187", "line 0 174 0 175",
    };
    ASSERT_GE(p.size(), head.size());
    for (size_t k = 0; k < head.size(); ++k) EXPECT_EQ(p[k], head[k]) << "line " << k;
    EXPECT_EQ(count_prefix(p, "fillpoly"), 0);
    // 50 x 49 along the axis, 50 x 50 around it, plus the two axes.
    EXPECT_EQ(count_prefix(p, "line "), 4950 + 2);
    EXPECT_EQ(p.back(), "setvisualpage 1");

    Picture pic = r.picture("a.png");
    ASSERT_EQ(pic.width, 800);
    EXPECT_EQ(pic.at(10, 15), 0x00FF00u);   // box 0 outline
    EXPECT_EQ(pic.at(12, 15), 0xFFFFFFu);   // shift marker
    EXPECT_EQ(pic.at(82, 15), 0xFFFFFFu);   // edges marker
    EXPECT_EQ(pic.at(54, 15), 0x000000u);   // no fill marker
    EXPECT_EQ(pic.at(700, 300), 0x2F4F4Fu); // horizontal axis, right of the tube
    EXPECT_EQ(pic.at(200, 20), 0x2F4F4Fu);  // vertical axis above the pinch
    EXPECT_EQ(pic.at(0, 174), 0xFFFFFFu);   // first edge's end
}

TEST(SurfaceView, FillPassesAtTheStart) {
    RunResult r = run_program("surface_view", std::string(kFillOn) + "pass\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    std::vector<std::string> p = r.pass(1);
    EXPECT_EQ(p[15], "rectangle 12 12 18 18");
    EXPECT_EQ(p[16], "rectangle 54 12 60 18");

    // Every quad passes one orientation test: 1225 facing away, then 1225
    // facing the viewer, each fill preceded by its colour.
    int away = 0, toward = 0;
    bool in_second = false;
    for (size_t k = 0; k < p.size(); ++k) {
        if (p[k].rfind("fillpoly", 0) != 0) continue;
        ASSERT_GE(k, 2u);
        ASSERT_EQ(p[k - 1].rfind("setfillstyle 1 ", 0), 0u);
        ASSERT_EQ(p[k - 2], "setcolor " + p[k - 1].substr(15));
        int blue = blue_of(p[k - 1]);
        if (blue == 255) in_second = true;
        EXPECT_EQ(blue, in_second ? 255 : 200) << p[k];
        (in_second ? toward : away)++;
    }
    EXPECT_EQ(away, 1225);
    EXPECT_EQ(toward, 1225);

    // Quad (12, 40), facing the viewer; quad (37, 40), its mirror below the
    // axis, facing away.
    const std::string bright = "setfillstyle 1 " + std::to_string(kBright194);
    const std::string dark = "setfillstyle 1 " + std::to_string(kDark152);
    int q12 = r.find("fillpoly 4 489 286 502 285 502 314 489 313");
    int q37 = r.find("fillpoly 4 489 313 502 314 502 285 489 286");
    ASSERT_GT(q12, 0);
    ASSERT_GT(q37, 0);
    EXPECT_EQ(r.trace[q12 - 1], bright);
    EXPECT_EQ(r.trace[q37 - 1], dark);
    EXPECT_LT(q37, q12);
    // Edge ends truncate before the flip: view (12, 40) to (12, 41) lies one
    // row below the fill corners (489, 286) and (502, 285).
    EXPECT_TRUE(r.has_line("line 489 287 502 286"));
    EXPECT_GT(r.find("line 489 287 502 286"), q12);

    // The white edges are still drawn over the fill.
    EXPECT_EQ(count_prefix(p, "line "), 4950 + 2);
    Picture pic = r.picture("a.png");
    EXPECT_EQ(pic.at(495, 300), 0xC2C2FFu);  // inside quad (12, 40)
    EXPECT_EQ(pic.at(489, 300), 0xFFFFFFu);  // its edge along the ring
}

TEST(SurfaceView, FillAndEdgesOffLeaveStripAndAxes) {
    RunResult r = run_program("surface_view", "down 85 15\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    std::vector<std::string> p = r.pass(1);
    ASSERT_EQ(p.size(), 2 + 12 + 2 + 3 + 1u);
    EXPECT_EQ(p[15], "rectangle 12 12 18 18");
    EXPECT_EQ(p[16], "setcolor 8");
    EXPECT_EQ(p[18], "line 200 600 200 0");
}

TEST(SurfaceView, DragsChangeTheNextPass) {
    // Shift: the axes follow; then scale mode moves its marker; a drag
    // released stops acting.
    RunResult r = run_program("surface_view",
                              "down 300 300\nmove 350 250\npass\n"
                              "up 350 250\nmove 500 500\ndown 29 15\npass\n");
    ASSERT_EQ(r.status, 1) << r.err;
    std::vector<std::string> p1 = r.pass(1), p2 = r.pass(2);
    EXPECT_EQ(p1[18], "line 0 250 800 250");
    EXPECT_EQ(p1[19], "line 250 600 250 0");
    EXPECT_EQ(p2[15], "rectangle 26 12 32 18");
    EXPECT_EQ(p2[18], "line 0 250 800 250");
}

// Rotate to alfa 90, scale x to 500, fill and perspective on: the rim points
// (0..25, 49) land at or just behind the eye (depth 1000 and above).
constexpr const char* kRimAtTheEye =
    "down 43 15\ndown 300 300\nmove 210 300\nup 210 300\n"
    "down 29 15\ndown 100 300\nmove 400 300\nup 400 300\n"
    "down 71 15\ndown 57 15\n";

TEST(SurfaceView, QuadsAndEdgesAtTheEyeAreLeftOut) {
    RunResult r = run_program("surface_view", std::string(kRimAtTheEye) + "pass 2\nshot a.png\n");
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> p = r.pass(2);
    // 26 rim points out: 26 edges along the axis and 27 ring segments go.
    int last_fill = 0;
    for (size_t k = 0; k < p.size(); ++k)
        if (p[k].rfind("fillpoly", 0) == 0) last_fill = static_cast<int>(k);
    std::vector<std::string> edges(p.begin() + last_fill, p.end());
    EXPECT_EQ(count_prefix(edges, "line "), 4950 - 53);
    // The quads (0..25, 48) and (49, 48) touch them; no more than these go.
    EXPECT_LE(count_prefix(p, "fillpoly"), 2450 - 27);
    EXPECT_GT(count_prefix(p, "fillpoly"), 2000);
}

TEST(SurfaceView, HugeScaleUnderPerspectiveRunsAsFastAsAnOrdinaryPass) {
    using Clock = std::chrono::steady_clock;
    const std::string passes = "pass 20\nshot a.png\n";
    auto t0 = Clock::now();
    RunResult ordinary = run_program("surface_view", std::string(kFillOn) + "down 71 15\n" + passes);
    auto t1 = Clock::now();
    RunResult huge = run_program("surface_view",
                                 "down 29 15\ndown 0 65535\nmove 65535 0\nup 65535 0\n"
                                 "down 71 15\ndown 57 15\n" + passes);
    auto t2 = Clock::now();
    ASSERT_EQ(ordinary.status, 1) << ordinary.err;
    ASSERT_EQ(huge.status, 1) << huge.err;
    EXPECT_EQ(huge.err, "");
    EXPECT_EQ(huge.picture("a.png").width, 800);
    EXPECT_EQ(huge.trace.back(), "kbhit 1");
    // Generous bound: the left-out quads cost nothing, the rest is clipped.
    EXPECT_LT(t2 - t1, 3 * (t1 - t0) + std::chrono::milliseconds(500));
}

// ---------------------------------------------------------------- sites

// With fill on: the menu from common/surface_controls.cpp, the axes, the two
// fill passes each from its own fillpoly line, 1225 quads each, and the edges
// from the line in edge calling dogru.
TEST_F(SurfaceViewMesh, PassCallsComeFromTheLinesThatMakeThem) {
    using bgi::Call;
    boya = true;
    const bgi::KeptPass& p = keep_one_pass([this] { SahneCiz(mesh); });
    boya = false;
    const char* menu = "common/surface_controls.cpp";
    const char* render = "surface/surface_render.cpp";
    expect_sites(p, {
        {Call::Rectangle, 0, {menu, "rectangle(box_left(k), 10", "void SecmeMenusu(", "SecmeMenusu", ""}},
        {Call::Rectangle, -1, {menu, "rectangle(82, 12, 88, 18)", "void SecmeMenusu(", "SecmeMenusu", ""}},
        {Call::Line, 0, {render, "dogru(0, yKaydir, 800, yKaydir)", "void draw_surface(", "draw_surface", "dogru"}},
        {Call::FillStyle, 0, {render, "Renk(COLOR(s, s, 200))", "void fill_pass(", "fill_pass", "Renk"}},
        {Call::Polygon, 0, {render, "fillpoly(", "void fill_pass(", "fill_pass", ""}},
        {Call::Polygon, -1, {render, "fillpoly(", "Side::toward && c >= 0", "fill_pass", ""}},
        {Call::Line, -1, {render, "dogru(x1, y1, x2, y2)", "void edge(", "edge", "dogru"}},
    });
    EXPECT_EQ(calls_from_site_of(p, nth_call(p, Call::Polygon, 0)), 1225);
    EXPECT_EQ(calls_from_site_of(p, nth_call(p, Call::Polygon, -1)), 1225);
}

}  // namespace
