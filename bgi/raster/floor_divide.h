// floor_divide.h - exact integer division rounding down, for the rasterizer.
#pragma once

#include <cstdint>

namespace bgi {

struct Quotient {
    std::int64_t quot;  // floor(n / d)
    std::int64_t rem;   // n - quot d, 0 <= rem < d
};

// n / d rounded down, and its remainder, for d > 0.
inline Quotient floor_divide(std::int64_t n, std::int64_t d) {
    Quotient q{n / d, n % d};
    if (q.rem < 0) q.quot -= 1, q.rem += d;
    return q;
}

// The same for n = a b + c, where a b, the product of two coordinate
// differences (each up to 2^32), needs more than 64 bits. The quotient must
// fit in 64 bits.
inline Quotient floor_divide(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    const __int128 n = static_cast<__int128>(a) * b + c;
    __int128 quot = n / d;
    __int128 rem = n - quot * d;
    if (rem < 0) quot -= 1, rem += d;
    return {static_cast<std::int64_t>(quot), static_cast<std::int64_t>(rem)};
}

}  // namespace bgi
