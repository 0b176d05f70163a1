// pixel.h - the one way a floating-point coordinate becomes an int pixel.
#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Largest magnitude accepted as a pixel coordinate. Far beyond any drawable
// position, and far enough inside int that 600 - y and the sums of the
// drawing code cannot overflow.
constexpr double kPixelLimit = 1073741824.0;  // 2^30

// Truncates v toward zero into out and returns true; returns false, leaving
// out alone, when v is NaN, infinite or not within (-2^30, 2^30).
inline bool to_pixel(double v, int& out) {
    if (!(std::fabs(v) < kPixelLimit)) return false;
    out = static_cast<int>(v);
    return true;
}

// A point's pixel, or none (ok false, x and y not meaningful) when it has
// no place on the page.
struct Pixel {
    int x, y;
    bool ok;
};

#if defined(__SSE2__)
// to_pixel's test on both lanes of v at once: all ones in each lane with
// |v| < 2^30, zero in a lane that fails (NaN included).
inline __m128d in_pixel_range(__m128d v) {
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    return _mm_cmplt_pd(magnitude, _mm_set1_pd(kPixelLimit));
}

// Both lanes of v truncated toward zero, lane 0 into x and lane 1 into y:
// to_pixel's result for values that pass in_pixel_range.
inline void truncate_pair(__m128d v, int& x, int& y) {
    const __m128i p = _mm_cvttpd_epi32(v);
    x = _mm_cvtsi128_si32(p);
    y = _mm_cvtsi128_si32(_mm_shuffle_epi32(p, 1));
}
#endif
