// Bez and Degistir: values worked out by hand from the Bernstein form and the
// nearest-point rule.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/bezier.h"

namespace {

// The editors' starting control points.
constexpr std::array<float, 4> kX = {300, 100, 700, 700};
constexpr std::array<float, 4> kY = {100, 400, 300, 500};

struct BezCase {
    std::string name;
    std::array<float, 4> c;
    float t;
    double expected;
};

TEST(Bez, Table) {
    const std::vector<BezCase> cases = {
        {"t = 0 gives P0", kX, 0.0f, 300.0},
        {"t = 1 gives P3", kY, 1.0f, 500.0},
        // 1/8 300 + 3/8 100 + 3/8 700 + 1/8 700 = 425.
        {"x at t = 0.5", kX, 0.5f, 425.0},
        // 1/8 100 + 3/8 400 + 3/8 300 + 1/8 500 = 337.5.
        {"y at t = 0.5", kY, 0.5f, 337.5},
        // (1-t)^3 at t = -1 is 8: the cubic goes on past P0.
        {"t outside 0-1, before P0", {1, 0, 0, 0}, -1.0f, 8.0},
        // t^3 at t = 2 is 8, (1-t)^3 = -1 weighs P0.
        {"t outside 0-1, past P3", {1, 0, 0, 1}, 2.0f, 7.0},
        {"all four equal", {-7, -7, -7, -7}, 0.25f, -7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Bez(c.c.data(), c.t), c.expected);
        EXPECT_EQ(f(c.c.data(), c.t), Bez(c.c.data(), c.t));
    }
}

// Every t the editors use is a float; the sum runs in double, so the value
// at 0.001f is the double Bernstein sum of that exact float.
TEST(Bez, SumsInDoubleAtTheFloatParameter) {
    const float t = 0.001f;
    const double s = t, u = 1.0 - s;
    const double expected = u * u * u * 300 + 3 * s * u * u * 100 + 3 * s * s * u * 700 +
                            s * s * s * 700;
    EXPECT_EQ(Bez(kX.data(), t), expected);
    // The first curve pixel of the editors sits one left of P0.
    EXPECT_EQ(static_cast<int>(Bez(kX.data(), t)), 299);
    EXPECT_EQ(static_cast<int>(Bez(kY.data(), t)), 100);
}

struct MoveCase {
    std::string name;
    std::array<float, 4> xs, ys;
    int x, y;
    int moved;  // index expected to land on (x, y)
};

TEST(Degistir, Table) {
    const std::vector<MoveCase> cases = {
        {"on a point", kX, kY, 700, 300, 2},
        {"near P3", kX, kY, 690, 520, 3},
        {"far away still moves the nearest", kX, kY, 0, 599, 1},
        // (300, 600): P1 is 200^2 + 200^2 = 80000 away, the rest farther.
        {"top row", kX, kY, 300, 600, 1},
        {"tie between P2 and P3 goes to P2", kX, kY, 700, 400, 2},
        {"equally far from all four moves P0", {0, 10, 0, 10}, {0, 0, 10, 10}, 5, 5, 0},
        {"P1 and P3 coincide: P1 moves", {0, 50, 0, 50}, {0, 50, 500, 50}, 60, 60, 1},
        // Squared distances of 1000000 and more never beat the start bound.
        {"all 1000 or more away moves P0", {0, 0, 0, 0}, {0, 0, 0, 0}, 600, 800, 0},
        {"all far away but P3 just inside", {0, 0, 0, 1}, {0, 0, 0, 0}, 600, 800, 3},
        // (1800, 300), a script position: P2 is nearest, but 1100 away.
        {"nearest beyond 1000 still moves P0", kX, kY, 1800, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto xs = c.xs, ys = c.ys;
        Degistir(c.x, c.y, xs.data(), ys.data());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("point " + std::to_string(i));
            if (i == c.moved) {
                EXPECT_EQ(xs[i], static_cast<float>(c.x));
                EXPECT_EQ(ys[i], static_cast<float>(c.y));
            } else {
                EXPECT_EQ(xs[i], c.xs[i]);
                EXPECT_EQ(ys[i], c.ys[i]);
            }
        }
    }
}

// Two points dragged together stay together: the lower one is picked until
// it has been moved away, then the higher one can be picked again.
TEST(Degistir, CoincidingPointsPartAgain) {
    std::array<float, 4> xs = {300, 100, 700, 700}, ys = {100, 400, 500, 500};
    // P2 lies on P3: a move next to them takes P2 along, P3 stays.
    Degistir(705, 495, xs.data(), ys.data());
    EXPECT_EQ(xs[2], 705.0f);
    EXPECT_EQ(xs[3], 700.0f);
    // Apart again, P3 can be picked.
    Degistir(698, 502, xs.data(), ys.data());
    EXPECT_EQ(xs[3], 698.0f);
    EXPECT_EQ(ys[3], 502.0f);
    EXPECT_EQ(xs[2], 705.0f);
    EXPECT_EQ(ys[2], 495.0f);
}

}  // namespace
