#include "surface/surface_mesh.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/projection.h"
#include "common/surface_controls.h"

namespace {

constexpr double kPi = 3.1415;

#if defined(__SSE2__)
// Points j and j + 1 of a ring from lanes 0 and 1 of x, y and z: six floats
// in a row, as three pairs.
void store_pair(Point3* at, __m128 x, __m128 y, __m128 z) {
    static_assert(sizeof(Point3) == 3 * sizeof(float));
    auto* const bytes = reinterpret_cast<unsigned char*>(at);
    const __m128 zx = _mm_unpacklo_ps(z, x);  // z0 x0 z1 x1
    _mm_storel_pi(reinterpret_cast<__m64*>(bytes), _mm_unpacklo_ps(x, y));
    _mm_storel_pi(reinterpret_cast<__m64*>(bytes + 8), _mm_shuffle_ps(zx, zx, _MM_SHUFFLE(3, 3, 3, 0)));
    _mm_storeh_pi(reinterpret_cast<__m64*>(bytes + 16), _mm_unpacklo_ps(y, z));
}
#endif

}  // namespace

float f(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)) * x);
}

void build_mesh(SurfaceMesh& mesh) {
    const double a = alfa * kPi / 180;
    const double b = beta * kPi / 180;
    // Every sine and cosine depends on one index or none: each is taken
    // once per pass, with the very argument the formula names, so every
    // stored value is the one the per-point formula gives.
    const double cos_a = std::cos(a), sin_a = std::sin(a);
    const double cos_b = std::cos(b), sin_b = std::sin(b);
    // What depends on j alone is also taken once per pass: the model x of
    // a ring, the profile radius scaled by yBuyut, and the products of the
    // first turn with that x.
    float mx[kAlong];
    double ry[kAlong], cos_a_mx[kAlong], sin_a_mx[kAlong];
    for (int j = 0; j < kAlong; ++j) {
        const double u = -1 - (j * -3) / 49.0;
        const double r = static_cast<double>(f(static_cast<float>(u)));
        mx[j] = static_cast<float>(xBuyut * u);
        ry[j] = r * yBuyut;
        cos_a_mx[j] = cos_a * mx[j];
        sin_a_mx[j] = sin_a * mx[j];
    }
    for (int i = 0; i < kRing; ++i) {
        const double theta = (2 * i) * kPi / 50;
        const double cos_t = std::cos(theta), sin_t = std::sin(theta);
#if defined(__SSE2__)
        // Points j and j + 1 side by side, one in each double lane: packed
        // products, sums and float stores round lane by lane as the
        // scalar ones, so every stored value is the formula's below.
        const __m128d ct = _mm_set1_pd(cos_t), st = _mm_set1_pd(sin_t);
        const __m128d ca = _mm_set1_pd(cos_a), sa = _mm_set1_pd(sin_a), ca1 = _mm_set1_pd(1 - cos_a);
        const __m128d cb = _mm_set1_pd(cos_b), sb = _mm_set1_pd(sin_b), cb1 = _mm_set1_pd(1 - cos_b);
        const auto single = [](__m128d v) { return _mm_cvtpd_ps(v); };
        const auto wide = [](__m128 v) { return _mm_cvtps_pd(v); };
        static_assert(kAlong % 2 == 0);
        for (int j = 0; j < kAlong; j += 2) {
            const __m128d r = _mm_loadu_pd(&ry[j]);
            const __m128 my = single(_mm_mul_pd(ct, r)), mz = single(_mm_mul_pd(st, r));
            const __m128d myd = wide(my), mzd = wide(mz);
            const __m128 tx = single(_mm_sub_pd(_mm_loadu_pd(&cos_a_mx[j]), _mm_mul_pd(sa, mzd)));
            const __m128 ty = single(_mm_add_pd(_mm_mul_pd(ca1, myd), _mm_mul_pd(ca, myd)));
            const __m128 tz = single(_mm_add_pd(_mm_loadu_pd(&sin_a_mx[j]), _mm_mul_pd(ca, mzd)));
            const __m128d txd = wide(tx), tyd = wide(ty), tzd = wide(tz);
            const __m128 vx = single(_mm_add_pd(_mm_mul_pd(cb1, txd), _mm_mul_pd(cb, txd)));
            const __m128 vy = single(_mm_add_pd(_mm_mul_pd(sb, tzd), _mm_mul_pd(cb, tyd)));
            const __m128 vz = single(_mm_sub_pd(_mm_mul_pd(cb, tzd), _mm_mul_pd(sb, tyd)));
            const __m128 mxs = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&mx[j]));
            store_pair(&mesh.model[i][j], mxs, my, mz);
            store_pair(&mesh.rotatedAlfa[i][j], tx, ty, tz);
            store_pair(&mesh.view[i][j], vx, vy, vz);
            // Unseen points keep their unprojected x and y (as below).
            if (egik)
                for (int lane = 0; lane < 2; ++lane) {
                    Point3& v = mesh.view[i][j + lane];
                    if (eye_sees(v.z)) project_from_eye(v.x, v.y, v.z);
                }
        }
#else
        for (int j = 0; j < kAlong; ++j) {
            Point3& m = mesh.model[i][j];
            m.x = mx[j];
            m.y = static_cast<float>(cos_t * ry[j]);
            m.z = static_cast<float>(sin_t * ry[j]);

            // Turn about the y axis: +x toward +z.
            Point3& t = mesh.rotatedAlfa[i][j];
            t.x = static_cast<float>(cos_a_mx[j] - sin_a * m.z);
            t.y = static_cast<float>((1 - cos_a) * m.y + cos_a * m.y);
            t.z = static_cast<float>(sin_a_mx[j] + cos_a * m.z);

            // Turn about the x axis: +y toward -z.
            Point3& v = mesh.view[i][j];
            v.x = static_cast<float>((1 - cos_b) * t.x + cos_b * t.x);
            v.y = static_cast<float>(sin_b * t.z + cos_b * t.y);
            v.z = static_cast<float>(cos_b * t.z - sin_b * t.y);

            // A point the eye does not see keeps its unprojected x and y;
            // the drawing leaves out every quad and edge that touches it.
            if (egik && eye_sees(v.z)) project_from_eye(v.x, v.y, v.z);
        }
#endif
    }
}
