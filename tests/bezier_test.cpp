// Bez and Degistir: values worked out by hand from the Bernstein form and the
// nearest-point rule.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/bezier.h"
#include "common/pixel.h"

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

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The editors' parameters and random ones, with whole mouse-range points,
// random floats of every size and the float extremes (overflow to infinity,
// infinity times zero); each point set is taken as x with the next as y.
struct Cases {
    std::vector<float> ts;
    std::vector<std::array<float, 4>> points;
};

Cases wide_cases() {
    std::vector<float> ts;
    float t = 0, t1 = static_cast<float>(t + 0.001);
    ts.push_back(t1);
    while (t < 0.999) {
        const float t2 = static_cast<float>(t1 + 0.001);
        ts.push_back(t2);
        t = t1, t1 = t2;
    }
    EXPECT_EQ(ts.size(), 1001u);
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> anywhere(-3, 4);
    for (int n = 0; n < 500; ++n) ts.push_back(anywhere(rng));
    ts.insert(ts.end(), {0.0f, 1.0f, -0.0f, 1e30f, -1e30f});

    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::array<float, 4>> points = {
        kX, kY, {0, 0, 0, 0}, {big, -big, big, big}, {inf, 0, 0, 0}, {0, 0, 0, -inf}, {1e-45f, -1e-45f, 3, 7}};
    std::uniform_int_distribution<int> mouse(-1000, 66000);
    std::uniform_real_distribution<float> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int n = 0; n < 200; ++n) {
        std::array<float, 4> whole, wild;
        for (int i = 0; i < 4; ++i) {
            whole[i] = static_cast<float>(mouse(rng));
            wild[i] = static_cast<float>(mantissa(rng) * std::pow(10.0, exponent(rng)));
        }
        points.push_back(whole);
        points.push_back(wild);
    }
    return {ts, points};
}

// Bez2 against Bez itself, bit for bit.
TEST(Bez2, EqualsBezBitForBit) {
    const auto [ts, points] = wide_cases();
    std::vector<double> fx(ts.size()), fy(ts.size());
    for (size_t p = 0; p + 1 < points.size(); ++p) {
        const std::array<float, 4>& xs = points[p];
        const std::array<float, 4>& ys = points[p + 1];
        Bez2(xs.data(), ys.data(), ts.data(), static_cast<int>(ts.size()), fx.data(), fy.data());
        for (size_t k = 0; k < ts.size(); ++k) {
            ASSERT_EQ(bits(fx[k]), bits(Bez(xs.data(), ts[k]))) << "points " << p << " x at t " << ts[k];
            ASSERT_EQ(bits(fy[k]), bits(Bez(ys.data(), ts[k]))) << "points " << p << " y at t " << ts[k];
        }
    }
}

// The editors' 1001 parameters, t = t1 = 0.001 and each the last plus
// 0.001 in single precision, with their weights worked out by the compiler.
struct CompiledWeights {
    BezWeights w[1001];
};
constexpr CompiledWeights compiled_weights() {
    CompiledWeights c{};
    float t = 0, t1 = static_cast<float>(t + 0.001);
    c.w[0] = bez_weights(t1);
    for (int n = 1; n <= 1000; ++n) {
        const float t2 = static_cast<float>(t1 + 0.001);
        c.w[n] = bez_weights(t2);
        t = t1, t1 = t2;
    }
    return c;
}
constexpr CompiledWeights kCompiled = compiled_weights();

// BezPixels, from weights worked out at run time, against Bez and to_pixel:
// the same verdict for every point, and the same pixel wherever both
// coordinates pass; from the table of weights the compiler worked out, the
// same as from those.
TEST(BezPixels, EqualsBezThroughToPixel) {
    const auto [ts, points] = wide_cases();
    const int n = static_cast<int>(ts.size());
    std::vector<BezWeights> weights;
    for (float t : ts) weights.push_back(bez_weights(t));
    for (int k = 0; k < 1001; ++k) {
        const BezWeights& a = kCompiled.w[k];
        const BezWeights& b = weights[k];
        ASSERT_EQ(std::make_pair(bits(a.w0), bits(a.w1)), std::make_pair(bits(b.w0), bits(b.w1))) << "t " << ts[k];
        ASSERT_EQ(std::make_pair(bits(a.w2), bits(a.w3)), std::make_pair(bits(b.w2), bits(b.w3))) << "t " << ts[k];
    }
    std::vector<int> px(ts.size()), py(ts.size());
    std::unique_ptr<bool[]> ok(new bool[ts.size()]);
    int passed = 0, failed = 0;
    for (size_t p = 0; p + 1 < points.size(); ++p) {
        const std::array<float, 4>& xs = points[p];
        const std::array<float, 4>& ys = points[p + 1];
        BezPixels(xs.data(), ys.data(), weights.data(), n, px.data(), py.data(), ok.get());
        int cx[1001], cy[1001];
        bool cok[1001];
        BezPixels(xs.data(), ys.data(), kCompiled.w, 1001, cx, cy, cok);
        for (int k = 0; k < 1001; ++k) {
            ASSERT_EQ(cok[k], ok[k]) << "points " << p << " at t " << ts[k];
            if (!ok[k]) continue;
            ASSERT_EQ(std::make_pair(cx[k], cy[k]), std::make_pair(px[k], py[k])) << "points " << p << " at t " << ts[k];
        }
        for (int k = 0; k < n; ++k) {
            int x = 0, y = 0;
            const bool want = to_pixel(Bez(xs.data(), ts[k]), x) && to_pixel(Bez(ys.data(), ts[k]), y);
            ASSERT_EQ(ok[k], want) << "points " << p << " at t " << ts[k];
            if (!want) {
                ++failed;
                continue;
            }
            ++passed;
            ASSERT_EQ(px[k], x) << "points " << p << " at t " << ts[k];
            ASSERT_EQ(py[k], y) << "points " << p << " at t " << ts[k];
        }
    }
    // Both verdicts are well represented.
    EXPECT_GT(passed, 10000);
    EXPECT_GT(failed, 10000);
}

}  // namespace
