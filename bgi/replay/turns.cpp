/*
 * Runs the rivals block by block and reduces the times of each to a median. Round -1 warms up and
 * records nothing; each later round gives every rival three untimed settling passes, then up to
 * eight timed ones. One counter spans all passes and feeds progress outside the clocked span.
 */
#include "bgi/replay/turns.h"

#include <algorithm>
#include <chrono>

namespace bgi::replay {

std::vector<long long> time_in_turns(const std::vector<std::function<void()>>& rivals, long long repeat,
                                     const Progress& progress) {
    using Clock = std::chrono::steady_clock;
    constexpr long long kBlock = 8;
    constexpr int kSettle = 3;
    const long long rounds = (repeat + kBlock - 1) / kBlock;
    // With repeat 20 there are 3 rounds, so each rival makes 3 + 8 + 9 + 20 = 40 passes. This must
    // match the loops below, or done will not end at total.
    const long long total = static_cast<long long>(rivals.size()) * (kSettle + kBlock + rounds * kSettle + repeat);
    long long done = 0;
    auto one_done = [&] {
        if (progress) progress(++done, total);
    };
    std::vector<std::vector<long long>> times(rivals.size());
    for (auto& t : times) t.reserve(static_cast<std::size_t>(repeat));
    for (long long round = -1; round * kBlock < repeat; ++round) {
        const long long n = round < 0 ? kBlock : std::min(kBlock, repeat - round * kBlock);
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            // A rival leaves the caches full of its own dirty lines; the
            // next one's first passes pay for writing them back.
            for (int k = 0; k < kSettle; ++k) {
                rivals[i]();
                one_done();
            }
            for (long long k = 0; k < n; ++k) {
                const Clock::time_point t0 = Clock::now();
                rivals[i]();
                const Clock::time_point t1 = Clock::now();
                if (round >= 0) times[i].push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
                one_done();
            }
        }
    }
    std::vector<long long> medians;
    for (auto& t : times) {
        if (t.empty()) {
            medians.push_back(0);
            continue;
        }
        // An even count yields the upper middle: of 20 times, index 10.
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

}  // namespace bgi::replay
