#include "beziercurve/editor.h"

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
    Degistir(mx, flip_y(my), x, y);
}

void move_handler(int mx, int my) {
    if (yeniTop) Degistir(mx, flip_y(my), x, y);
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

// The curve as 1000 short lines. t accumulates in single precision: its
// 999th value is just below 0.999, so the loop runs 1000 times and the last
// line ends a little past P3. The control points are mouse positions, so
// every value of f is far inside int and truncates as it stands.
void Egriyi(Egri egri) {
    if (egri == Egri::Duz) setcolor(LIGHTRED);
    float t = 0;
    while (t < 0.999) {
        // Stepped before use: the curve starts a step past P0, at t = 0.001,
        // and its pieces stay where the pictures have them.
        t = t + 0.001;
        const float t2 = t + 0.001;
        const int X0 = static_cast<int>(f(x, t)), Y0 = static_cast<int>(f(y, t));
        const int X1 = static_cast<int>(f(x, t2)), Y1 = static_cast<int>(f(y, t2));
        if (egri == Egri::Ayna) setcolor(RED);
        dogru(X0, Y0, X1, Y1);
        if (egri == Egri::Ayna) {
            // Reflection in y = x - 200: around (300, 100) it swaps the coordinates.
            setcolor(BROWN);
            dogru(Y0 + 200, X0 - 200, Y1 + 200, X1 - 200);
        }
    }
}

}  // namespace

void SahneCiz(Egri egri) {
    Eksenler(egri);
    KontrolPoligonu();
    Isaretler();
    Egriyi(egri);
}
