// single.h - rounding a double to a 32-bit float store, kept by the optimizer.
//
// The pictures depend on every stage of the arithmetic being rounded to float
// before the next one reads it. GCC 12's -O2 vectorizer has been seen to drop
// such roundings inside the transform and carry the doubles on, which moves
// pixels. A volatile store cannot be skipped, so each stage goes through one.
#pragma once

inline float to_single(double v) {
    volatile float stored = static_cast<float>(v);
    return stored;
}
