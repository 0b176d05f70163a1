// int_sum.h - a sum of ints that stops at the int range instead of
// overflowing: a drag's offset added to where the drag began, after any
// number of drags.
#pragma once

#include <climits>

inline int saturated_sum(int a, int b) {
    const long long v = static_cast<long long>(a) + b;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
