// The shared drawing helpers against the layer's own calls.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "bgi/page.h"
#include "common/drawing.h"

namespace {

TEST(DogruStrip, DrawsWhatItsDogruLinesDraw) {
    // Longer than a run of the helper, and shorter; steps of every size the
    // strip's paths take; points flipped past INT_MAX, up to and at the last
    // y whose flip does not saturate.
    struct Case {
        int pieces, step;
        int far_at = -1, far_y = 0;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {127, 1}, {128, 1}, {129, 2}, {300, 1}, {300, 3}, {300, 9},
                          {300, 1, 200, INT_MIN}, {300, 1, 6, INT_MIN + 600}, {300, 1, 7, INT_MIN + 601},
                          {300, 1, 299, INT_MIN + 599}, {300, 2, 128, -5}};
    std::mt19937 rng(3);
    setvisualpage(0);
    for (const Case& c : cases) {
        std::uniform_int_distribution<int> step(-c.step, c.step);
        std::vector<int> xs(c.pieces + 1), ys(c.pieces + 1);
        xs[0] = 400, ys[0] = 300;
        for (int k = 1; k <= c.pieces; ++k) xs[k] = xs[k - 1] + step(rng), ys[k] = ys[k - 1] + step(rng);
        if (c.far_at >= 0) ys[c.far_at] = c.far_y;
        setcolor(WHITE);
        setactivepage(1);
        clearviewport();
        dogru_strip(c.pieces, xs.data(), ys.data());
        setactivepage(2);
        clearviewport();
        for (int k = 0; k < c.pieces; ++k) dogru(xs[k], ys[k], xs[k + 1], ys[k + 1]);
        setactivepage(3);
        for (int page : {1, 2}) setvisualpage(page);  // the clears finished
        setvisualpage(0);
        ASSERT_EQ(std::memcmp(&bgi::page(1), &bgi::page(2), sizeof(bgi::Page)), 0)
            << c.pieces << " pieces, steps up to " << c.step;
    }
}

}  // namespace
