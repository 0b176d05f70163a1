#include <algorithm>
#include <cstdint>
#include <vector>

#include "bgi/raster.h"

namespace bgi {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

i64 ceil_div(i128 n, i64 d) {  // d > 0
    i128 q = n / d;
    if (n % d != 0 && n > 0) ++q;
    return static_cast<i64>(q);
}

}  // namespace

void fill_polygon(Page& p, const int* pts, int n, std::uint32_t rgb) {
    if (n < 3 || !pts) return;
    i64 ymin = pts[1], ymax = pts[1];
    for (int i = 1; i < n; ++i) {
        ymin = std::min<i64>(ymin, pts[2 * i + 1]);
        ymax = std::max<i64>(ymax, pts[2 * i + 1]);
    }
    // Row y is sampled at y + 0.5, so rows ymin .. ymax - 1 can hold pixels.
    const i64 row0 = std::max<i64>(ymin, 0), row1 = std::min<i64>(ymax - 1, kHeight - 1);
    if (row0 > row1) return;

    // Grows to the largest polygon seen, then never again.
    static thread_local std::vector<i64> cross;
    if (cross.size() < static_cast<size_t>(n)) cross.resize(n);

    for (i64 y = row0; y <= row1; ++y) {
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            i64 xa = pts[2 * i], ya = pts[2 * i + 1], xb = pts[2 * j], yb = pts[2 * j + 1];
            if (ya == yb) continue;
            if (ya > yb) { std::swap(xa, xb); std::swap(ya, yb); }
            if (y < ya || y >= yb) continue;
            // First pixel whose centre lies at or right of the crossing X:
            // ceil(X - 1/2), X = xa + (y + 1/2 - ya) (xb - xa) / (yb - ya).
            i128 num = i128(2 * (y - ya) + 1) * (xb - xa) - (yb - ya);
            i64 c = xa + ceil_div(num, 2 * (yb - ya));
            cross[count++] = std::clamp<i64>(c, 0, kWidth);
        }
        std::sort(cross.begin(), cross.begin() + count);
        std::uint32_t* row = p.px[y];
        for (int k = 0; k + 1 < count; k += 2)
            std::fill(row + cross[k], row + cross[k + 1], rgb);
    }
}

}  // namespace bgi
