#include "common/bezier.h"

double Bez(const float* c, float t) {
    const double s = t;
    const double u = 1.0 - s;
    return u * u * u * c[0] + 3.0 * s * u * u * c[1] + 3.0 * s * s * u * c[2] + s * s * s * c[3];
}

void Degistir(int x, int y, float* xs, float* ys) {
    int chosen = 0;
    // A distance of 1000: beyond any two points of the drawing area.
    float smallest = 1000000.0f;
    for (int i = 0; i < 4; ++i) {
        const double dx = static_cast<double>(xs[i]) - x;
        const double dy = static_cast<double>(ys[i]) - y;
        const double d = dx * dx + dy * dy;
        // Strictly smaller, so that ties keep the lower index.
        if (d < smallest) {
            chosen = i;
            smallest = static_cast<float>(d);
        }
    }
    xs[chosen] = static_cast<float>(x);
    ys[chosen] = static_cast<float>(y);
}
