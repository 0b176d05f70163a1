// single.h - one 32-bit float store of a value computed in double.
//
// The pictures depend on every stage of the arithmetic being rounded to float
// before the next one reads it; naming each store keeps that visible. (The
// build keeps GCC's vectorizer off, which was seen to drop such roundings.)
#pragma once

inline float to_single(double v) { return static_cast<float>(v); }
