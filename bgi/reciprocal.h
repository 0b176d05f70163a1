// reciprocal.h - exact division by 2n as a multiply, for the rasterizer.
//
// kHalfReciprocal.of[n] = ceil(2^32 / 2n) for n = 1 .. kWidth - 1. For an
// integer v >= 0, floor(v / 2n) = (v of[n]) >> 32 whenever v times the
// reciprocal's excess (of[n] 2n - 2^32, below 2n) stays under 2^32: the
// rounding up then never reaches the next multiple of 2n. Lines divide by
// twice their length, fills by twice an edge's height.
#pragma once

#include <cstdint>

#include "bgi/page.h"

namespace bgi {

struct HalfReciprocals {
    std::uint64_t of[kWidth];
};

constexpr HalfReciprocals make_half_reciprocals() {
    HalfReciprocals r{};
    for (std::uint64_t n = 1; n < kWidth; ++n) r.of[n] = ((std::uint64_t(1) << 32) + 2 * n - 1) / (2 * n);
    return r;
}

inline constexpr HalfReciprocals kHalfReciprocal = make_half_reciprocals();

// Whether the multiply is exact for every n = 1 .. last and every numerator
// 0 <= v <= largest(n), with ceil(2^32 / 2n) taken from the table or from
// half_reciprocal(n).
template <class Largest>
constexpr bool exact_up_to(std::uint64_t last, Largest largest) {
    return exact_up_to(last, largest, [](std::uint64_t n) { return kHalfReciprocal.of[n]; });
}

template <class Largest, class HalfReciprocal>
constexpr bool exact_up_to(std::uint64_t last, Largest largest, HalfReciprocal half_reciprocal) {
    for (std::uint64_t n = 1; n <= last; ++n) {
        const std::uint64_t excess = half_reciprocal(n) * 2 * n - (std::uint64_t(1) << 32);
        if (largest(n) * excess >= (std::uint64_t(1) << 32)) return false;
    }
    return true;
}

}  // namespace bgi
