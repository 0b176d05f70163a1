#include "common/bezier.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

double Bez(const float* c, float t) {
    const double s = t;
    const double u = 1.0 - s;
    return u * u * u * c[0] + 3.0 * s * u * u * c[1] + 3.0 * s * s * u * c[2] +
           s * s * s * c[3];
}

void Bez2(const float* xs, const float* ys, const float* ts, int n, double* fx, double* fy) {
#if defined(__SSE2__)
    // x in lane 0, y in lane 1: packed products and sums round as scalar ones.
    const __m128d c0 = _mm_set_pd(ys[0], xs[0]), c1 = _mm_set_pd(ys[1], xs[1]);
    const __m128d c2 = _mm_set_pd(ys[2], xs[2]), c3 = _mm_set_pd(ys[3], xs[3]);
#endif
    for (int k = 0; k < n; ++k) {
        const double s = ts[k];
        const double u = 1.0 - s;
        // Bez's products in its own order, each weight before its coefficient.
        const double w0 = u * u * u;
        const double w1 = 3.0 * s * u * u;
        const double w2 = 3.0 * s * s * u;
        const double w3 = s * s * s;
#if defined(__SSE2__)
        const __m128d v = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(w0), c0), _mm_mul_pd(_mm_set1_pd(w1), c1)),
                                                _mm_mul_pd(_mm_set1_pd(w2), c2)),
                                     _mm_mul_pd(_mm_set1_pd(w3), c3));
        fx[k] = _mm_cvtsd_f64(v);
        fy[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
#else
        fx[k] = w0 * xs[0] + w1 * xs[1] + w2 * xs[2] + w3 * xs[3];
        fy[k] = w0 * ys[0] + w1 * ys[1] + w2 * ys[2] + w3 * ys[3];
#endif
    }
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
