// pixel.h - the one way a floating-point coordinate becomes an int pixel.
#pragma once

#include <cmath>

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
