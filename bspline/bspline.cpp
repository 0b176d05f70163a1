#include "bspline/bspline.h"

#include <cstdint>
#include <iostream>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

namespace {

int value(const SegmentCoefficients& k, float t) {
    const double s = t;
    const double v = (k.k3 * s * s * s) / 6 + (k.k2 * s * s) / 2 + (k.k1 * s) / 2 + k.k0 / 6.0;
    int out = 0;
    to_pixel(v, out);
    return out;
}

// The parameter at each piece end, the same for every segment: t steps in
// single precision, and after 99 steps it is 0.98999935, still below 0.99,
// so a segment has 100 pieces and ends at 0.99999934. Stored widened to
// double, as the polynomial reads it.
struct Parameters {
    double s[kSplinePieces + 1];
    double s2[kSplinePieces + 1];  // s * s, exact: 24 significant bits squared
};

constexpr Parameters parameters() {
    Parameters p{};
    float t = 0;
    int n = 0;
    p.s[n++] = t;
    // A sequence longer than the table stops the build here.
    while (t < 0.99) {
        t = static_cast<float>(t + 0.01);
        p.s[n++] = t;
    }
    for (int k = 0; k < n; ++k) p.s2[k] = p.s[k] * p.s[k];
    return p;
}

constexpr Parameters kParameters = parameters();

}  // namespace

SegmentCoefficients spline_coefficients(const int* p) {
    return {-p[0] + 3 * p[1] - 3 * p[2] + p[3], p[0] - 2 * p[1] + p[2], p[2] - p[0], p[0] + 4 * p[1] + p[2]};
}

#if defined(__SSE2__)

namespace {

// 6 m, m = |k3|/6 + |k2|/2 + |k1|/2 + |k0|/6, in exact 64-bit integers: over
// 0 <= t < 1 no value of the segment exceeds m (times a few roundings).
std::int64_t six_bound(const SegmentCoefficients& k) {
    const auto mag = [](int c) { return c < 0 ? -std::int64_t{c} : std::int64_t{c}; };
    return mag(k.k3) + 3 * mag(k.k2) + 3 * mag(k.k1) + mag(k.k0);
}

// Whether every value of the segment is within to_pixel's range: m stays
// below 2^29, half the limit. Then no value needs to_pixel's test, and none
// can be NaN.
bool always_in_range(const SegmentCoefficients& k) { return six_bound(k) < 6 * (std::int64_t{1} << 29); }

// Whether k3 and k2 have at most 29 significant bits: times a float's 24
// they stay within a double's 53, so k3 s and k2 s are exact.
bool exact_products(const SegmentCoefficients& k) {
    const auto fits = [](int c) { return c > -(1 << 29) && c < (1 << 29); };
    return fits(k.k3) && fits(k.k2);
}

// x in lane 0 and y in lane 1: packed double products, quotients and sums
// round exactly as the scalar ones, so each lane is the plain formula.
void exact_segment(const SegmentCoefficients& kx, const SegmentCoefficients& ky, int* xs, int* ys) {
    const __m128d six = _mm_set1_pd(6);
    // Halving is exact, so / 2 and * 0.5 agree.
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d k3 = _mm_set_pd(ky.k3, kx.k3);
    const __m128d k2 = _mm_set_pd(ky.k2, kx.k2);
    const __m128d k1 = _mm_set_pd(ky.k1, kx.k1);
    const __m128d k0 = _mm_div_pd(_mm_set_pd(ky.k0, kx.k0), six);
    const auto value_at = [&](int n) {
        const __m128d s = _mm_set1_pd(kParameters.s[n]);
        const __m128d cubic = _mm_div_pd(_mm_mul_pd(_mm_mul_pd(_mm_mul_pd(k3, s), s), s), six);
        const __m128d square = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(k2, s), s), half);
        const __m128d linear = _mm_mul_pd(_mm_mul_pd(k1, s), half);
        return _mm_add_pd(_mm_add_pd(_mm_add_pd(cubic, square), linear), k0);
    };
    const auto store = [&](int n, __m128d v) { truncate_pair(v, xs[n], ys[n]); };

    // Mouse positions always take this path: no test per value, and
    // four products instead of nine. With k3 s and k2 s exact, k3 s s is
    // one rounding of k3 s^2 whichever way it is grouped, and s^2 (48
    // bits) is exact; halving commutes with rounding, so k2 s s / 2 is
    // (k2 / 2) s^2 and k1 s / 2 is (k1 / 2) s.
    if (always_in_range(kx) && always_in_range(ky) && exact_products(kx) && exact_products(ky)) {
        const __m128d k2_half = _mm_mul_pd(k2, half), k1_half = _mm_mul_pd(k1, half);
        for (int n = 0; n <= kSplinePieces; ++n) {
            const __m128d s = _mm_set1_pd(kParameters.s[n]);
            const __m128d s2 = _mm_set1_pd(kParameters.s2[n]);
            const __m128d cubic = _mm_div_pd(_mm_mul_pd(_mm_mul_pd(k3, s2), s), six);
            const __m128d square = _mm_mul_pd(k2_half, s2);
            const __m128d linear = _mm_mul_pd(k1_half, s);
            store(n, _mm_add_pd(_mm_add_pd(_mm_add_pd(cubic, square), linear), k0));
        }
        return;
    }
    for (int n = 0; n <= kSplinePieces; ++n) {
        const __m128d v = value_at(n);
        // to_pixel's test on both lanes at once; when both pass, one
        // truncating conversion serves the two.
        if (_mm_movemask_pd(in_pixel_range(v)) == 3) {
            store(n, v);
            continue;
        }
        xs[n] = ys[n] = 0;
        to_pixel(_mm_cvtsd_f64(v), xs[n]);
        to_pixel(_mm_cvtsd_f64(_mm_unpackhi_pd(v, v)), ys[n]);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define BSPLINE_QUICK_SEGMENT 1

// The same pixels without a division per value, four parameters at a time,
// for coefficients within always_in_range: the polynomial in Horner form,
// ((k3 / 6 s + k2 / 2) s + k1 / 2) s + k0 / 6. With m as in six_bound, it
// and the formula each stray from the true value by at most eight roundings
// of m, so the two differ by less than 2^-48 m. Wherever the Horner value
// lies further than 6 m 2^-48 from a whole number, both truncate to the
// same pixel. A value that lies nearer (a whole number, or all but: with
// three points in one place the segment's end comes within (1 - t)^3 =
// 10^-19 of it) sends the segment back to the formula.

// One coordinate: its Horner coefficients, k3 / 6, k2 / 2, k1 / 2, k0 / 6;
// how near to a whole number its values may lie; and the least and the
// greatest v - floor(v) so far (exact but for -1 < v < 0, where it is
// off by at most 2^-53, far inside the margin, which is at least 2^-48).
struct Horner {
    __m256d c3, c2, c1, c0;
    double margin;
    __m256d nearest, furthest;
};

[[gnu::target("avx2"), gnu::always_inline]] inline Horner horner(const SegmentCoefficients& k, double c0) {
    // With k3, k2 and k1 zero both forms are k0 / 6 at every t: nothing to test.
    const double margin = (k.k3 | k.k2 | k.k1) == 0 ? -1 : static_cast<double>(six_bound(k)) * 0x1p-48;
    return {_mm256_set1_pd(k.k3 / 6.0), _mm256_set1_pd(k.k2 * 0.5), _mm256_set1_pd(k.k1 * 0.5), _mm256_set1_pd(c0),
            margin, _mm256_set1_pd(1), _mm256_setzero_pd()};
}

// Four values at the parameters in s, truncated into out.
[[gnu::target("avx2"), gnu::always_inline]] inline void quick_values(Horner& k, __m256d s, int* out) {
    const __m256d cubic = _mm256_add_pd(_mm256_mul_pd(k.c3, s), k.c2);
    const __m256d v = _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(cubic, s), k.c1), s), k.c0);
    const __m128i pixels = _mm256_cvttpd_epi32(v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
    const __m256d fraction = _mm256_sub_pd(v, _mm256_round_pd(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
    k.nearest = _mm256_min_pd(k.nearest, fraction);
    k.furthest = _mm256_max_pd(k.furthest, fraction);
}

// Whether every value of the coordinate kept clear of whole numbers.
[[gnu::target("avx2"), gnu::always_inline]] inline bool clear_of_whole_numbers(const Horner& k) {
    const __m128d low = _mm_min_pd(_mm256_castpd256_pd128(k.nearest), _mm256_extractf128_pd(k.nearest, 1));
    const __m128d high = _mm_max_pd(_mm256_castpd256_pd128(k.furthest), _mm256_extractf128_pd(k.furthest, 1));
    return _mm_cvtsd_f64(_mm_min_sd(low, _mm_unpackhi_pd(low, low))) > k.margin &&
           _mm_cvtsd_f64(_mm_max_sd(high, _mm_unpackhi_pd(high, high))) < 1 - k.margin;
}

// False, with xs and ys partly written, when the segment needs the formula.
[[gnu::target("avx2")]] bool quick_segment(const SegmentCoefficients& kx, const SegmentCoefficients& ky, int* xs,
                                           int* ys) {
    // At t = 0 both forms are k0 / 6 itself.
    const double x0 = kx.k0 / 6.0, y0 = ky.k0 / 6.0;
    to_pixel(x0, xs[0]);
    to_pixel(y0, ys[0]);
    Horner hx = horner(kx, x0), hy = horner(ky, y0);
    static_assert(kSplinePieces % 4 == 0);
    for (int n = 1; n <= kSplinePieces; n += 4) {
        const __m256d s = _mm256_loadu_pd(&kParameters.s[n]);
        quick_values(hx, s, &xs[n]);
        quick_values(hy, s, &ys[n]);
    }
    return clear_of_whole_numbers(hx) && clear_of_whole_numbers(hy);
}
#endif

}  // namespace

void spline_segment(const SegmentCoefficients& kx, const SegmentCoefficients& ky, int* xs, int* ys) {
#if defined(BSPLINE_QUICK_SEGMENT)
    static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    if (avx2 && always_in_range(kx) && always_in_range(ky) && quick_segment(kx, ky, xs, ys)) return;
#endif
    exact_segment(kx, ky, xs, ys);
}

#else

void spline_segment(const SegmentCoefficients& kx, const SegmentCoefficients& ky, int* xs, int* ys) {
    for (int n = 0; n <= kSplinePieces; ++n) {
        const float t = static_cast<float>(kParameters.s[n]);
        xs[n] = value(kx, t);
        ys[n] = value(ky, t);
    }
}

#endif

// Flattened: a segment's evaluation and its strip of 100 lines are worked
// in the loop itself, not through calls.
[[gnu::flatten]] void BSpline::SplineCiz() const {
    if (NoktaSayisi < 4) return;
    for (int i = 0; i < NoktaSayisi - 3; ++i) {
        int X[4], Y[4];
        for (int j = 0; j < 4; ++j) {
            X[j] = Noktalar[i + j].getX();
            Y[j] = Noktalar[i + j].getY();
        }
        // All piece ends first, then the lines as one strip: the evaluation
        // runs without a call in between, each piece starts where the last
        // one ended, and the layer looks at the strip's extent once, not at
        // each piece's.
        int xs[kSplinePieces + 1], ys[kSplinePieces + 1];
        spline_segment(spline_coefficients(X), spline_coefficients(Y), xs, ys);
        setcolor(i % 2 == 0 ? LIGHTRED : YELLOW);
        line_strip(kSplinePieces, xs, ys);
    }
}

int spline_IV(const int* p, float t) { return value(spline_coefficients(p), t); }
