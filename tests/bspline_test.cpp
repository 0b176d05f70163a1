// The B-spline point list and spline_IV: edit sequences against the points
// and console lines they must leave, and samples worked out by hand from the
// power form of the segment.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bspline/bspline.h"
#include "bspline/editor.h"
#include "tests/support/sites.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Records what was written by the time of every flush.
class FlushLog : public std::stringbuf {
public:
    std::vector<std::string> flushed;

protected:
    int sync() override {
        flushed.push_back(str());
        return 0;
    }
};

// The program has one list; so do the tests, emptied before each.
BSpline liste;

class PointList : public ::testing::Test {
protected:
    void SetUp() override {
        BSpline::Basla();
        saved_ = std::cout.rdbuf(&log_);
    }
    void TearDown() override { std::cout.rdbuf(saved_); }

    Points points() const {
        Points p;
        for (int i = 0; i < BSpline::NoktaSayisi; ++i)
            p.emplace_back(liste.Noktalar[i].getX(), liste.Noktalar[i].getY());
        return p;
    }
    // Every line must have reached the stream's buffer by a flush of its own.
    void expect_each_line_flushed() const {
        const std::string all = log_.str();
        std::vector<std::string> prefixes;
        for (size_t end = all.find('\n'); end != std::string::npos; end = all.find('\n', end + 1))
            prefixes.push_back(all.substr(0, end + 1));
        EXPECT_EQ(log_.flushed, prefixes);
    }

    FlushLog log_;
    std::streambuf* saved_ = nullptr;
};

struct Op {
    char kind;  // 'e' NoktaEkle, 'c' NoktaCikar, 'd' NoktaDegistir
    int x, y;
};

struct EditCase {
    std::string name;
    std::vector<Op> ops;
    Points expected;
    std::string out;
};

TEST_F(PointList, EditSequences) {
    const std::vector<EditCase> cases = {
        {"empty list: remove and move do nothing, silently",
         {{'c', 100, 100}, {'d', 100, 100}}, {}, ""},
        {"three adds and a removal", {{'e', 10, 20}, {'e', 30, 40}, {'e', 50, 60}, {'c', 30, 40}},
         {{10, 20}, {50, 60}}, "Ekle 1\nEkle 2\nEkle 3\nCikar 2\n"},
        {"removing the only point empties the list", {{'e', 5, 5}, {'c', 5, 5}}, {},
         "Ekle 1\nCikar 0\n"},
        {"removing the first keeps the order of the rest",
         {{'e', 1, 1}, {'e', 200, 2}, {'e', 300, 3}, {'e', 400, 4}, {'c', 0, 0}},
         {{200, 2}, {300, 3}, {400, 4}}, "Ekle 1\nEkle 2\nEkle 3\nEkle 4\nCikar 3\n"},
        {"removing the last", {{'e', 1, 1}, {'e', 200, 2}, {'c', 700, 0}}, {{1, 1}},
         "Ekle 1\nEkle 2\nCikar 1\n"},
        {"a tie removes the lower index", {{'e', 100, 100}, {'e', 300, 100}, {'c', 200, 100}},
         {{300, 100}}, "Ekle 1\nEkle 2\nCikar 1\n"},
        {"a tie moves the lower index", {{'e', 100, 100}, {'e', 300, 100}, {'d', 200, 100}},
         {{200, 100}, {300, 100}}, "Ekle 1\nEkle 2\n"},
        {"a remove far from every point still removes the nearest",
         {{'e', 10, 10}, {'e', 20, 20}, {'c', 799, 599}}, {{10, 10}},
         "Ekle 1\nEkle 2\nCikar 1\n"},
        {"a move far from every point moves the nearest",
         {{'e', 10, 10}, {'e', 20, 20}, {'d', 799, 599}}, {{10, 10}, {799, 599}},
         "Ekle 1\nEkle 2\n"},
        {"a move lands exactly on the mouse, even onto another point",
         {{'e', 100, 100}, {'e', 300, 300}, {'d', 110, 110}, {'d', 300, 300}},
         {{110, 110}, {300, 300}}, "Ekle 1\nEkle 2\n"},
        {"coinciding points: the earlier one wins every tie",
         {{'e', 100, 100}, {'e', 100, 100}, {'e', 300, 300}, {'d', 105, 105}},
         {{105, 105}, {100, 100}, {300, 300}}, "Ekle 1\nEkle 2\nEkle 3\n"},
        {"coordinates are kept as received",
         {{'e', 0, 0}, {'e', 65535, 65535}, {'e', -7, 900000}},
         {{0, 0}, {65535, 65535}, {-7, 900000}}, "Ekle 1\nEkle 2\nEkle 3\n"},
        // Squares of these distances pass 2^31: every distance is at least
        // 1000000, so index 0 is chosen. Wrapped 32-bit sums picked index 1.
        {"nearest point of a far script position does not overflow",
         {{'e', 0, 0}, {'e', 5, 5}, {'d', 60000, 60000}}, {{60000, 60000}, {5, 5}},
         "Ekle 1\nEkle 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BSpline::Basla();
        log_.str("");
        log_.flushed.clear();
        for (const Op& op : c.ops) {
            if (op.kind == 'e') liste.NoktaEkle(op.x, op.y);
            if (op.kind == 'c') liste.NoktaCikar(op.x, op.y);
            if (op.kind == 'd') liste.NoktaDegistir(op.x, op.y);
        }
        EXPECT_EQ(points(), c.expected);
        EXPECT_EQ(log_.str(), c.out);
        expect_each_line_flushed();
    }
}

TEST_F(PointList, HoldsAtMost99PointsAndRefusesSilently) {
    std::string out;
    for (int i = 1; i <= 99; ++i) {
        liste.NoktaEkle(i, 2 * i);
        out += "Ekle " + std::to_string(i) + "\n";
    }
    // The 100th slot exists but is never filled.
    liste.NoktaEkle(500, 500);
    liste.NoktaEkle(500, 500);
    ASSERT_EQ(BSpline::NoktaSayisi, 99);
    EXPECT_EQ(log_.str(), out);
    EXPECT_EQ(liste.Noktalar[98].getX(), 99);
    EXPECT_EQ(liste.Noktalar[98].getY(), 198);
    EXPECT_EQ(liste.Noktalar[99].getX(), 0);

    // After a removal there is room for exactly one more.
    liste.NoktaCikar(1, 2);
    liste.NoktaEkle(600, 600);
    liste.NoktaEkle(700, 700);
    EXPECT_EQ(log_.str(), out + "Cikar 98\nEkle 99\n");
    EXPECT_EQ(points().front(), std::make_pair(2, 4));
    EXPECT_EQ(points().back(), std::make_pair(600, 600));
    expect_each_line_flushed();
}

TEST_F(PointList, BaslaEmptiesTheList) {
    liste.NoktaEkle(3, 4);
    BSpline::Basla();
    EXPECT_EQ(BSpline::NoktaSayisi, 0);
    EXPECT_TRUE(points().empty());
    liste.NoktaCikar(3, 4);
    EXPECT_EQ(log_.str(), "Ekle 1\n");
}

// Unwritten slots must never hold leftovers of earlier heap use.
TEST(BSplineStorage, StartsZeroed) {
    {
        // Dirty a block of the storage's size so a new one is likely to reuse it.
        auto* junk = new unsigned char[sizeof(Nokta) * BSpline::kKapasite];
        for (size_t i = 0; i < sizeof(Nokta) * BSpline::kKapasite; ++i) junk[i] = 0xA5;
        delete[] junk;
    }
    // Static, as the storage is never released.
    static BSpline fresh;
    for (int i = 0; i < BSpline::kKapasite; ++i) {
        ASSERT_EQ(fresh.Noktalar[i].getX(), 0) << i;
        ASSERT_EQ(fresh.Noktalar[i].getY(), 0) << i;
    }
}

struct SampleCase {
    std::string name;
    int p[4];
    float t;
    int expected;
};

// The parameter after n single-precision steps of 0.01, as the drawing
// takes it.
float after_steps(int n) {
    float t = 0;
    for (int i = 0; i < n; ++i) t = static_cast<float>(t + 0.01);
    return t;
}

TEST(SplineIV, Samples) {
    // x of the four points (100, 100), (200, 300), (300, 100), (400, 300) is
    // 200 + 100 t; y is 1400/6 - 200 t^2 + 800/6 t^3.
    const std::vector<SampleCase> cases = {
        {"x at the start", {100, 200, 300, 400}, 0.0f, 200},
        {"y at the start, 233.33", {100, 300, 100, 300}, 0.0f, 233},
        {"x at the third sample, 201.99999", {100, 200, 300, 400}, after_steps(2), 201},
        {"y at the third sample, 233.25", {100, 300, 100, 300}, after_steps(2), 233},
        {"x at the last sample, 299.99993", {100, 200, 300, 400}, after_steps(100), 299},
        {"y at the last sample, 166.67", {100, 300, 100, 300}, after_steps(100), 166},
        {"y at the next-to-last sample, 166.69", {100, 300, 100, 300}, after_steps(99), 166},
        // (2.875 * 6 + 2.875 * 12 + 0.125 * 48) / 6 = 9.625.
        {"all four terms at t = 0.5", {0, 6, 12, 48}, 0.5f, 9},
        {"t = 1 is the next segment's start, (p1 + 4 p2 + p3) / 6", {0, 0, 6, 0}, 1.0f, 4},
        {"coinciding points give the point", {7, 7, 7, 7}, 0.37f, 7},
        {"largest mouse coordinate", {65535, 65535, 65535, 65535}, 0.73f, 65535},
        {"truncation, not rounding: 4/6", {0, 1, 0, 0}, 0.0f, 0},
        {"toward zero, not down: -4/6", {0, -1, 0, 0}, 0.0f, 0},
        {"toward zero below -1: -10/6", {0, -2, -2, 0}, 0.0f, -1},
        {"a value beyond int range gives 0", {0, 0, 0, 6}, 1e30f, 0},
        {"a NaN parameter gives 0", {0, 0, 0, 6}, std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spline_IV(c.p, c.t), c.expected);
    }
}

// A pass of five points: the menu, the point squares, the control polygon
// and the curve's two pieces of 100 lines, all from the line in SplineCiz.
TEST_F(PointList, PassCallsComeFromTheEditorsLines) {
    using bgi::Call;
    for (const auto& [x, y] : Points{{100, 400}, {200, 200}, {400, 250}, {500, 450}, {650, 300}}) bSpline.NoktaEkle(x, y);
    const bgi::KeptPass& p = keep_one_pass(SahneCiz);
    expect_sites(p, {
        {Call::Rectangle, 0, {"bspline/editor.cpp", "rectangle(10, 10, 20, 20)", "void SecmeMenusu(", "SecmeMenusu", ""}},
        {Call::Rectangle, 2, {"bspline/editor.cpp", "rectangle(38, 10, 48, 20)", "void SecmeMenusu(", "SecmeMenusu", ""}},
        {Call::Rectangle, 3, {"bspline/bspline.cpp", "rectangle(x - 2", "::NoktaCiz(", "NoktaCiz", ""}},
        {Call::Line, 0, {"bspline/bspline.cpp", "line(Noktalar[i].getX()", "::DogruCiz(", "DogruCiz", ""}},
        {Call::Colour, -1, {"bspline/bspline.cpp", "setcolor(i % 2", "::SplineCiz(", "SplineCiz", ""}},
        {Call::Line, -1, {"bspline/bspline.cpp", "line(spline_IV(X, t)", "::SplineCiz(", "SplineCiz", ""}},
    });
    EXPECT_EQ(calls_from_site_of(p, nth_call(p, Call::Line, -1)), 200);
    BSpline::Basla();
}

}  // namespace
