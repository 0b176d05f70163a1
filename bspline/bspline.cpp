#include "bspline/bspline.h"

#include <cstdint>
#include <iostream>

#include "bgi/graphics.h"
#include "common/pixel.h"

int BSpline::NoktaSayisi = 0;

void Nokta::Degistir(int nx, int ny) {
    x = nx;
    y = ny;
}

// The () value-initialises every slot to (0, 0), so no unwritten slot can
// ever be read as garbage.
BSpline::BSpline() : Noktalar(new Nokta[kKapasite]()) {}

void BSpline::Basla() { NoktaSayisi = 0; }

int BSpline::EnYakin(int x, int y) const {
    int best = 0;
    // Squares of far-off positions (up to 65535 from a script) overflow 32
    // bits; in 64 bits every distance is exact and the rule is unchanged.
    std::int64_t bestDistance = 1000000;
    for (int i = 0; i < NoktaSayisi; ++i) {
        const std::int64_t dx = std::int64_t{Noktalar[i].getX()} - x;
        const std::int64_t dy = std::int64_t{Noktalar[i].getY()} - y;
        const std::int64_t d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void BSpline::NoktaEkle(int x, int y) {
    if (NoktaSayisi >= kEnFazla) return;
    Noktalar[NoktaSayisi].Degistir(x, y);
    ++NoktaSayisi;
    std::cout << "Ekle " << NoktaSayisi << std::endl;
}

void BSpline::NoktaCikar(int x, int y) {
    if (NoktaSayisi <= 0) return;
    // Close the gap, keeping the curve order of the rest.
    for (int i = EnYakin(x, y); i < NoktaSayisi - 1; ++i) Noktalar[i] = Noktalar[i + 1];
    --NoktaSayisi;
    std::cout << "Cikar " << NoktaSayisi << std::endl;
}

void BSpline::NoktaDegistir(int x, int y) {
    if (NoktaSayisi <= 0) return;
    Noktalar[EnYakin(x, y)].Degistir(x, y);
}

void BSpline::NoktaCiz() const {
    setcolor(WHITE);
    for (int i = 0; i < NoktaSayisi; ++i) {
        const int x = Noktalar[i].getX(), y = Noktalar[i].getY();
        rectangle(x - 2, y - 2, x + 2, y + 2);
    }
}

void BSpline::DogruCiz() const {
    setcolor(DARKGRAY);
    for (int i = 0; i + 1 < NoktaSayisi; ++i)
        line(Noktalar[i].getX(), Noktalar[i].getY(), Noktalar[i + 1].getX(),
             Noktalar[i + 1].getY());
}

int spline_IV(const int* p, float t) {
    // The segment in power form, its coefficients in 32-bit integers.
    const int k3 = -p[0] + 3 * p[1] - 3 * p[2] + p[3];
    const int k2 = p[0] - 2 * p[1] + p[2];
    const int k1 = p[2] - p[0];
    const int k0 = p[0] + 4 * p[1] + p[2];
    const double s = t;
    const double v = (k3 * s * s * s) / 6 + (k2 * s * s) / 2 + (k1 * s) / 2 + k0 / 6.0;
    int out = 0;
    to_pixel(v, out);
    return out;
}

void BSpline::SplineCiz() const {
    if (NoktaSayisi < 4) return;
    for (int i = 0; i < NoktaSayisi - 3; ++i) {
        int X[4], Y[4];
        for (int j = 0; j < 4; ++j) {
            X[j] = Noktalar[i + j].getX();
            Y[j] = Noktalar[i + j].getY();
        }
        setcolor(i % 2 == 0 ? LIGHTRED : YELLOW);
        // t steps in single precision: after 99 steps it is 0.98999935, still
        // below 0.99, so each segment has 100 pieces and ends at 0.99999934.
        float t = 0;
        while (t < 0.99) {
            const float t2 = t + 0.01;
            line(spline_IV(X, t), spline_IV(Y, t), spline_IV(X, t2), spline_IV(Y, t2));
            t = t2;
        }
    }
}
