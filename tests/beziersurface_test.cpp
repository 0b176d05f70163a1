// bezier_surface: the patch against its stated corners and extremes, the
// per-pass transform, and the real program run on short scripts. Trace lines
// were worked out by hand from the float arithmetic (u = j / 20, z = i / 19 * 4,
// y from the float-rounded curve value, pixels truncated toward zero).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "beziersurface/patch.h"
#include "beziersurface/viewer.h"
#include "common/surface_controls.h"
#include "tests/support/run.h"
#include "tests/support/sites.h"

namespace {

// ---------------------------------------------------------------- the patch

class Patch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { build_patch(); }
};

struct PatchPoint {
    std::string name;
    int i, j;
    float x, y, z;
};

TEST_F(Patch, StatedPoints) {
    const std::vector<PatchPoint> cases = {
        {"corner [0][0]", 0, 0, 0, 2, 0},
        {"corner [0][19]", 0, 19, 3.98525f, 3.707625f, 0},
        {"corner [19][0]", 19, 0, 0, 0, 4},
        {"corner [19][19]", 19, 19, 3.98525f, 1.707625f, 4},
        {"lowest point [19][5]", 19, 5, 1.46875f, -0.390625f, 4},
        {"column 10, row 0", 0, 10, 2.75f, 1.875f, 0},
        // 1.875 - (7 * 4 / 19)^2 / 8
        {"column 10, row 7", 7, 10, 2.75f, 1.6035318f, 1.4736842f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point3& p = patch[c.i][c.j];
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, c.z);
    }
}

TEST_F(Patch, ExtremesAndShape) {
    float lowest = patch[0][0].y, highest = patch[0][0].y;
    for (int i = 0; i < kPatchSize; ++i) {
        for (int j = 0; j < kPatchSize; ++j) {
            const Point3& p = patch[i][j];
            lowest = std::fmin(lowest, p.y);
            highest = std::fmax(highest, p.y);
            // x follows the column, z the row.
            EXPECT_EQ(p.x, patch[0][j].x) << i << "," << j;
            EXPECT_EQ(p.z, patch[i][0].z) << i << "," << j;
            // u = 1 is never sampled, so x stays short of the curve's end.
            EXPECT_LT(p.x, 4.0f);
            if (j > 0) {
                EXPECT_GT(p.x, patch[i][j - 1].x) << i << "," << j;
            }
        }
        EXPECT_EQ(patch[i][10].x, 2.75f);
    }
    EXPECT_EQ(lowest, patch[19][5].y);
    EXPECT_EQ(highest, patch[0][19].y);
    EXPECT_EQ(patch[0][0].z, 0.0f);
    EXPECT_EQ(patch[19][0].z, 4.0f);
}

// Without the rounding of the curve's y to float before the parabola is
// added, this point comes out one float step lower (0x1.9b827cp+0).
TEST_F(Patch, CurveYIsRoundedToFloatBeforeTheParabola) {
    EXPECT_EQ(patch[1][6].y, 0x1.9b827ep+0f);
}

// ------------------------------------------------------------ the transform

// Restores the program's starting view around each case.
class Transform : public Patch {
protected:
    void TearDown() override {
        xBuyut = 100, yBuyut = 100, xKaydir = 200, yKaydir = 200;
        alfa = 0, beta = 0, egik = false;
    }
};

TEST_F(Transform, StartView) {
    transform_patch();
    EXPECT_EQ(transformed[0][0].x, 200.0f);
    EXPECT_EQ(transformed[0][0].y, 400.0f);
    EXPECT_EQ(transformed[0][0].z, 0.0f);
    EXPECT_FLOAT_EQ(transformed[19][19].x, 598.525f);
    EXPECT_FLOAT_EQ(transformed[19][19].y, 370.7625f);
    EXPECT_FLOAT_EQ(transformed[19][19].z, 400.0f);
}

TEST_F(Transform, DepthIsScaledByTheYScale) {
    xBuyut = 10;
    yBuyut = 50;
    transform_patch();
    EXPECT_EQ(transformed[19][0].z, 200.0f);
    EXPECT_EQ(transformed[19][0].y, 200.0f);  // y = 0 on row 19, column 0
    EXPECT_FLOAT_EQ(transformed[0][19].x, 200 + 39.8525f);
}

// Row i lies at depth 4 i / 19 * yBuyut. With yBuyut = 250 row 19 sits at the
// eye (z = 1000); with 300, rows 16 to 19 lie behind it.
TEST_F(Transform, PointsAtOrBehindTheEyeHaveNoImage) {
    struct Case {
        int y_scale;
        int first_row_without_image;
    };
    egik = true;
    for (const Case c : {Case{250, 19}, Case{300, 16}}) {
        SCOPED_TRACE(c.y_scale);
        yBuyut = c.y_scale;
        transform_patch();
        for (int i = 0; i < kPatchSize; ++i) {
            for (int j = 0; j < kPatchSize; ++j) {
                const Point3& p = transformed[i][j];
                const bool imaged = i < c.first_row_without_image;
                EXPECT_EQ(std::isfinite(p.x) && std::isfinite(p.y), imaged) << i << "," << j;
            }
        }
    }
    // In front of the eye the projection scales about the origin: row 0 lies
    // at depth 0 and stays where it is.
    EXPECT_EQ(transformed[0][0].x, 200.0f);
    EXPECT_EQ(transformed[0][0].y, 800.0f);
}

// --------------------------------------------------------- the real program

// Menu presses, each a press and a release inside one box.
const std::string kFill = "down 57 15\nup 57 15\n";
const std::string kPerspective = "down 71 15\nup 71 15\n";
const std::string kTurnMode = "down 43 15\nup 43 15\n";
const std::string kScaleMode = "down 29 15\nup 29 15\n";

std::string drag(int x1, int y1, int x2, int y2) {
    std::ostringstream s;
    s << "down " << x1 << " " << y1 << "\nmove " << x2 << " " << y2 << "\nup " << x2 << " "
      << y2 << "\n";
    return s.str();
}

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

int index_of(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == line) return static_cast<int>(k);
    return -1;
}

// The pass's drawing after the menu strip: the axes come first.
std::vector<std::string> scene_of(const std::vector<std::string>& pass) {
    for (size_t k = 0; k < pass.size(); ++k)
        if (pass[k] == "setcolor 2" && k + 1 < pass.size() && pass[k + 1] == "setfillstyle 1 2")
            return {pass.begin() + k, pass.end()};
    return {};
}

RunResult run(const std::string& script) {
    RunResult r = run_program("bezier_surface", script);
    EXPECT_EQ(r.status, 1) << r.err;
    return r;
}

TEST(BezierSurfaceProgram, StartViewDrawsAxesAnd760WhiteEdges) {
    const RunResult r = run("pass\nshot a.png\n");
    const auto scene = scene_of(r.pass(1));
    ASSERT_GE(scene.size(), 6u);
    const std::vector<std::string> head = {
        "setcolor 2",         "setfillstyle 1 2", "line 0 400 800 400", "line 200 600 200 0",
        "setcolor 15",        "setfillstyle 1 15",
        // (0,0)-(0,1): transformed[0][1].y = 386.4875 truncates to 386 first,
        // so the end lands on row 214 (a face corner would take row 213).
        "line 200 200 229 214",
        // (0,0)-(1,0): row 1 lies 100 (4/19)^2 / 8 lower, y = 399.45.
        "line 200 200 200 201",
    };
    EXPECT_EQ(std::vector<std::string>(scene.begin(), scene.begin() + head.size()), head);
    EXPECT_EQ(count_prefix(scene, "line "), 2 + 760);
    EXPECT_EQ(count_prefix(scene, "fillpoly"), 0);
    // After the first inner loop: the far row's (19,0)-(19,1), then the far
    // column's (0,19)-(1,19); the very last edge is (18,19)-(19,19).
    EXPECT_EQ(scene[6 + 38], "line 200 400 229 414");
    EXPECT_EQ(scene[6 + 39], "line 598 30 598 30");
    EXPECT_EQ(scene.end()[-2], "line 598 209 598 230");
    EXPECT_EQ(scene.back(), "setvisualpage 1");

    const Picture p = r.picture("a.png");
    ASSERT_EQ(p.width, 800);
    EXPECT_EQ(p.at(100, 400), 0x00FF00u);  // horizontal axis
    EXPECT_EQ(p.at(200, 500), 0x00FF00u);  // vertical axis below the patch
    EXPECT_EQ(p.at(200, 300), 0xFFFFFFu);  // column 0 edges cover the axis
    EXPECT_EQ(p.at(463, 267), 0x000000u);  // inside cell (9, 9), unfilled
}

TEST(BezierSurfaceProgram, FillShadesEveryCellAtTheStart) {
    const RunResult r = run(kFill + "pass\nshot a.png\n");
    const auto scene = scene_of(r.pass(1));
    EXPECT_EQ(count_prefix(scene, "fillpoly 4 "), 361);
    // Cell (0, 0): c = 0.024, green 4, blue 2. Rows 0 and 1 share x and
    // nearly y at the start, so its first two corners coincide.
    ASSERT_GE(scene.size(), 7u);
    EXPECT_EQ(scene[4], "setcolor 67241215");  // 0x40204FF
    EXPECT_EQ(scene[5], "setfillstyle 1 67241215");
    EXPECT_EQ(scene[6], "fillpoly 4 200 200 200 200 229 214 229 213");
    // Cell (9, 9): c = 0.4167, green 83, blue 41.
    const int k = index_of(scene, "fillpoly 4 451 267 451 278 475 267 475 257");
    ASSERT_GE(k, 2);
    EXPECT_EQ(scene[k - 2], "setcolor " + std::to_string(0x4000000 + 41 * 65536 + 83 * 256 + 255));
    EXPECT_EQ(k, 6 + 3 * (9 * 19 + 9));
    // White is set after the faces and before the edges.
    EXPECT_EQ(scene[4 + 3 * 361], "setcolor 15");

    const Picture p = r.picture("a.png");
    ASSERT_EQ(p.width, 800);
    EXPECT_EQ(p.at(463, 267), 0xFF5329u);  // (255, 83, 41)
}

TEST(BezierSurfaceProgram, FacingFollowsTheTurnAboutX) {
    struct Case {
        std::string name;
        std::string turn;
        int filled;
        std::string first_colour, first_face;
    };
    // In rotate mode beta = dy: up by 90 pixels or down by 90.
    const std::vector<Case> cases = {
        {"beta 90: every cell turned away", drag(300, 300, 300, 210), 0, "", ""},
        {"beta -90: every cell toward the viewer", drag(300, 300, 300, 390), 361,
         "setcolor " + std::to_string(0x4000000 + 91 * 65536 + 182 * 256 + 255),
         "fillpoly 4 200 399 200 421 229 421 229 399"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run(kTurnMode + kFill + c.turn + "pass\n");
        const auto scene = scene_of(r.pass(1));
        EXPECT_EQ(count_prefix(scene, "fillpoly"), c.filled);
        EXPECT_EQ(count_prefix(scene, "line "), 2 + 760);
        if (c.filled == 0) continue;
        ASSERT_GE(scene.size(), 7u);
        EXPECT_EQ(scene[4], c.first_colour);
        EXPECT_EQ(scene[6], c.first_face);
    }
}

// GCC 12 at -O2 once vectorized the transform and skipped float roundings
// between its stages. At beta 90 the far row's z1 = 400 turns into y2, and
// only with y2 rounded to float does (19,1)-(19,2) land exactly on y = 600
// (screen row 0); carried on in double, it came out at 599.99998, row 1.
TEST(BezierSurfaceProgram, FloatStoresSurviveTheOptimizer) {
    const RunResult r = run(kTurnMode + drag(300, 300, 300, 210) + "pass\n");
    const auto scene = scene_of(r.pass(1));
    ASSERT_GT(scene.size(), 6u + 78);
    // Edge 78: the far-row edge after the inner loop of i = 1.
    EXPECT_EQ(scene[6 + 78], "line 229 0 259 0");
}

// Every int in the pass's drawing calls lies well inside the pixel range.
void expect_coordinates_bounded(const std::vector<std::string>& scene) {
    for (const auto& l : scene) {
        std::istringstream in(l);
        std::string word;
        in >> word;
        if (word != "line" && word != "fillpoly") continue;
        for (long long v; in >> v;) EXPECT_LT(std::llabs(v), 1LL << 30) << l;
    }
}

// Perspective on, yBuyut raised by a scale drag (dy pixels up), fill on.
// Cells and edges that touch a point at or behind the eye are left out;
// everything else is drawn as usual, and the run ends normally.
TEST(BezierSurfaceProgram, PointsAtOrBehindTheEyeAreNotDrawn) {
    struct Case {
        std::string name;
        int dy;
        int edges;
    };
    const std::vector<Case> cases = {
        // Row 19 at z = 1000: its 19 own edges and the 20 reaching it go.
        {"row 19 at the eye", 150, 760 - 19 - 20},
        // Rows 16-19 behind: 16 rows of 19 edges and 15 x 20 between them stay.
        {"rows 16-19 behind", 200, 16 * 19 + 15 * 20},
        // yBuyut 65100: every row but row 0 behind; only its 19 edges stay.
        {"huge scale", 65000, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run(kScaleMode + kFill + kPerspective + drag(100, 65000, 100, 65000 - c.dy) +
                                "pass\nshot a.png\n");
        const auto scene = scene_of(r.pass(1));
        EXPECT_EQ(count_prefix(scene, "line "), 2 + c.edges);
        expect_coordinates_bounded(scene);
        EXPECT_EQ(r.picture("a.png").width, 800);
    }
    // The huge scale keeps row 0 at depth 0, unprojected: y = 200 + 65100 * 2.
    const RunResult r = run(kScaleMode + kPerspective + drag(100, 65000, 100, 0) + "pass\n");
    const auto scene = scene_of(r.pass(1));
    EXPECT_EQ(index_of(scene, "line 200 -129800 229 -121003"), 6);
}

// xBuyut 65635 and yBuyut 1583 put row 3 just in front of the eye (depth
// 999.79), magnified 4750 times: from column 14 on its x passes 2^30 while
// still finite. Those points are left out like the ones behind the eye.
TEST(BezierSurfaceProgram, CoordinatesBeyondThePixelRangeAreNotDrawn) {
    const RunResult r = run(kScaleMode + kFill + kPerspective + drag(0, 1483, 65535, 0) + "pass\n");
    const auto scene = scene_of(r.pass(1));
    expect_coordinates_bounded(scene);
    // Row 2, columns 13 and 14: (2,13)-(3,13) reaches the largest x drawn;
    // (2,14)-(3,14) is skipped, so (2,15)'s edge follows (2,14)-(2,15).
    const int k = index_of(scene, "line 659701 -10462 1044427776 -16993336");
    ASSERT_GT(k, 0);
    EXPECT_EQ(scene[k - 1], "line 659701 -10462 691832 -11348");
    EXPECT_EQ(scene[k + 1], "line 691832 -11348 719830 -12326");
    EXPECT_EQ(scene[k + 2], "line 719830 -12326 743400 -13394");
}

TEST(BezierSurfaceProgram, WhiteIsSetEvenWithEdgesOff) {
    const RunResult r = run("down 85 15\nup 85 15\npass\n");
    const auto scene = scene_of(r.pass(1));
    const std::vector<std::string> expected = {
        "setcolor 2",  "setfillstyle 1 2",  "line 0 400 800 400", "line 200 600 200 0",
        "setcolor 15", "setfillstyle 1 15", "setvisualpage 1",
    };
    EXPECT_EQ(scene, expected);
}

// ---------------------------------------------------------------- sites

// With fill on: the menu, the axes through Renk and dogru, the faces from
// draw_face's fillpoly, the grid from draw_edge's dogru.
TEST_F(Patch, PassCallsComeFromTheLinesThatMakeThem) {
    using bgi::Call;
    boya = true;
    const bgi::KeptPass& p = keep_one_pass(SahneCiz);
    boya = false;
    const char* viewer = "beziersurface/viewer.cpp";
    expect_sites(p, {
        {Call::Rectangle, 0, {"common/surface_controls.cpp", "rectangle(box_left(k), 10", "void SecmeMenusu(", "SecmeMenusu", ""}},
        {Call::FillStyle, 0, {viewer, "Renk(GREEN)", "void draw_patch(", "draw_patch", "Renk"}},
        {Call::Line, 0, {viewer, "dogru(0, yKaydir", "void draw_patch(", "draw_patch", "dogru"}},
        {Call::FillStyle, 1, {viewer, "Renk(COLOR(255, green, blue))", "void draw_face(", "draw_face", "Renk"}},
        {Call::Polygon, 0, {viewer, "fillpoly(4, corners)", "void draw_face(", "draw_face", ""}},
        {Call::FillStyle, -1, {viewer, "Renk(WHITE)", "void draw_patch(", "draw_patch", "Renk"}},
        {Call::Line, -1, {viewer, "dogru(x1, y1, x2, y2)", "void draw_edge(", "draw_edge", "dogru"}},
    });
}

}  // namespace
