#include "common/bezier.h"

#include "common/pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

double Bez(const float* c, float t) {
    const double s = t;
    const double u = 1.0 - s;
    return u * u * u * c[0] + 3.0 * s * u * u * c[1] + 3.0 * s * s * u * c[2] +
           s * s * s * c[3];
}

namespace {

// One coordinate from its weights, summed in Bez's order.
[[maybe_unused]] double weighted(const BezWeights& w, const float* c) {
    return w.w0 * c[0] + w.w1 * c[1] + w.w2 * c[2] + w.w3 * c[3];
}

#if defined(__SSE2__)
// x in lane 0, y in lane 1: packed products and sums round as scalar ones.
struct Packed {
    __m128d c0, c1, c2, c3;
    Packed(const float* xs, const float* ys)
        : c0(_mm_set_pd(ys[0], xs[0])), c1(_mm_set_pd(ys[1], xs[1])), c2(_mm_set_pd(ys[2], xs[2])),
          c3(_mm_set_pd(ys[3], xs[3])) {}
    __m128d at(const BezWeights& w) const {
        return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(w.w0), c0), _mm_mul_pd(_mm_set1_pd(w.w1), c1)),
                                     _mm_mul_pd(_mm_set1_pd(w.w2), c2)),
                          _mm_mul_pd(_mm_set1_pd(w.w3), c3));
    }
};
#endif

}  // namespace

void Bez2(const float* xs, const float* ys, const float* ts, int n, double* fx, double* fy) {
#if defined(__SSE2__)
    const Packed c(xs, ys);
    for (int k = 0; k < n; ++k) {
        const __m128d v = c.at(bez_weights(ts[k]));
        fx[k] = _mm_cvtsd_f64(v);
        fy[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
    }
#else
    for (int k = 0; k < n; ++k) {
        const BezWeights w = bez_weights(ts[k]);
        fx[k] = weighted(w, xs);
        fy[k] = weighted(w, ys);
    }
#endif
}

void BezPixels(const float* xs, const float* ys, const BezWeights* w, int n, int* px, int* py, bool* ok) {
#if defined(__SSE2__)
    const Packed c(xs, ys);
    int k = 0;
    // Two points at a time, one coordinate of both in each register: the
    // same products and sums, lane by lane, with no weight broadcast.
    const __m128d cx[4] = {_mm_set1_pd(xs[0]), _mm_set1_pd(xs[1]), _mm_set1_pd(xs[2]), _mm_set1_pd(xs[3])};
    const __m128d cy[4] = {_mm_set1_pd(ys[0]), _mm_set1_pd(ys[1]), _mm_set1_pd(ys[2]), _mm_set1_pd(ys[3])};
    for (; k + 2 <= n; k += 2) {
        const __m128d a01 = _mm_loadu_pd(&w[k].w0), a23 = _mm_loadu_pd(&w[k].w2);
        const __m128d b01 = _mm_loadu_pd(&w[k + 1].w0), b23 = _mm_loadu_pd(&w[k + 1].w2);
        const __m128d w0 = _mm_unpacklo_pd(a01, b01), w1 = _mm_unpackhi_pd(a01, b01);
        const __m128d w2 = _mm_unpacklo_pd(a23, b23), w3 = _mm_unpackhi_pd(a23, b23);
        auto sum = [&](const __m128d* c4) {
            return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(w0, c4[0]), _mm_mul_pd(w1, c4[1])), _mm_mul_pd(w2, c4[2])),
                              _mm_mul_pd(w3, c4[3]));
        };
        const __m128d vx = sum(cx), vy = sum(cy);
        const int pass = _mm_movemask_pd(in_pixel_range(vx)) & _mm_movemask_pd(in_pixel_range(vy));
        ok[k] = pass & 1;
        ok[k + 1] = pass >> 1;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px + k), _mm_cvttpd_epi32(vx));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(py + k), _mm_cvttpd_epi32(vy));
    }
    for (; k < n; ++k) {
        const __m128d v = c.at(w[k]);
        // to_pixel's test on both lanes at once, then one truncating
        // conversion for the two (its result unused when a lane fails).
        ok[k] = _mm_movemask_pd(in_pixel_range(v)) == 3;
        truncate_pair(v, px[k], py[k]);
    }
#else
    for (int k = 0; k < n; ++k)
        ok[k] = to_pixel(weighted(w[k], xs), px[k]) && to_pixel(weighted(w[k], ys), py[k]);
#endif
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
