#include "beziercurve/editor.h"

#include <algorithm>

#include "common/bezier.h"
#include "common/drawing.h"

float x[4];
float y[4];
bool yeniTop;

void BaslangicNoktalari() {
    const float dx[4] = {0, -200, 400, 400};
    const float dy[4] = {0, 300, 200, 400};
    for (int i = 0; i < 4; ++i) {
        x[i] = dx[i] + 300;
        y[i] = dy[i] + 100;
    }
}

void click_handler(int mx, int my) {
    yeniTop = true;
    Degistir(mx, 600 - my, x, y);
}

void move_handler(int mx, int my) {
    if (yeniTop) Degistir(mx, 600 - my, x, y);
}

void up_handler(int, int) {
    yeniTop = false;
}

namespace {

// The truncated pixel of control point j. The points are whole numbers set
// from int positions, so the conversion is in range.
int px(int j) { return static_cast<int>(x[j]); }
int py(int j) { return static_cast<int>(y[j]); }

void Eksenler(Egri egri) {
    setcolor(WHITE);
    dogru(300, 10, 300, 590);
    dogru(10, 100, 790, 100);
    // The mirror line y = x - 200 through the axes' crossing.
    if (egri == Egri::Ayna) dogru(300, 100, 600, 400);
}

void KontrolPoligonu() {
    setcolor(DARKGRAY);
    // Closed: the fourth edge runs from P3 back to P0.
    for (int j = 0; j < 4; ++j) {
        const int k = (j + 1) % 4;
        dogru(px(j), py(j), px(k), py(k));
    }
}

void Isaretler() {
    setcolor(BLUE);
    for (int j = 0; j < 4; ++j) dikdortgen(px(j) - 2, py(j) - 2, px(j) + 2, py(j) + 2);
}

// t accumulates in single precision: its 999th value is just below 0.999,
// so there are 1000 segments and the last ends a little past P3. A segment
// runs from t1 = t + 0.001 to t2 = t1 + 0.001, each rounded to a float, and
// the next one starts at this one's t2: 1001 curve points, the same for
// every pass.
constexpr int kSegments = 1000;

struct Parameters {
    float t[kSegments + 1];
};

constexpr Parameters parameters() {
    Parameters p{};
    float t = 0;
    float t1 = static_cast<float>(t + 0.001);
    int n = 0;
    p.t[n++] = t1;
    // A sequence longer than the table stops the build here.
    while (t < 0.999) {
        const float t2 = static_cast<float>(t1 + 0.001);
        p.t[n++] = t2;
        t = t1, t1 = t2;
    }
    return p;
}

constexpr Parameters kParameters = parameters();

struct CurveWeights {
    BezWeights w[kSegments + 1];
};

constexpr CurveWeights curve_weights() {
    CurveWeights c{};
    for (int n = 0; n <= kSegments; ++n) c.w[n] = bez_weights(kParameters.t[n]);
    return c;
}

// The weights at those parameters, the same on every pass.
constexpr CurveWeights kWeights = curve_weights();

// Flattened, like every loop of many short lines: each piece is drawn in
// the loop itself, not through a call per line.
[[gnu::flatten]] void Egriyi(Egri egri) {
    // All curve points first, both coordinates at once, then the lines.
    // Off-range values cannot come from int control points; a segment with
    // such an end is skipped rather than cast.
    int X[kSegments + 1], Y[kSegments + 1];
    bool ok[kSegments + 1];
    BezPixels(x, y, kWeights.w, kSegments + 1, X, Y, ok);

    if (egri == Egri::Duz) {
        setcolor(LIGHTRED);
        // One strip when no point is skipped, as from int control points.
        if (std::all_of(ok, ok + kSegments + 1, [](bool b) { return b; })) return dogru_strip(kSegments, X, Y);
        for (int n = 0; n < kSegments; ++n)
            if (ok[n] && ok[n + 1]) dogru(X[n], Y[n], X[n + 1], Y[n + 1]);
        return;
    }
    for (int n = 0; n < kSegments; ++n) {
        if (!(ok[n] && ok[n + 1])) continue;
        setcolor(RED);
        dogru(X[n], Y[n], X[n + 1], Y[n + 1]);
        // Reflection in y = x - 200: around (300, 100) it swaps the coordinates.
        setcolor(BROWN);
        dogru(Y[n] + 200, X[n] - 200, Y[n + 1] + 200, X[n + 1] - 200);
    }
}

}  // namespace

void SahneCiz(Egri egri) {
    Eksenler(egri);
    KontrolPoligonu();
    Isaretler();
    Egriyi(egri);
}
