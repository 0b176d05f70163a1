// No heap allocation in a pass: each real program runs its demo script with
// every state drawn over many passes, under a preload that counts allocations
// per kbhit() interval (tests/support/alloc_count.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support/robust.h"
#include "tests/support/run.h"

namespace {

std::map<long long, long long> read_counts(const std::string& path) {
    std::map<long long, long long> counts;
    std::ifstream in(path);
    long long k, n;
    while (in >> k >> n) counts[k] = n;
    return counts;
}

TEST(RobustAlloc, NoPassAfterTheFirstAllocates) {
#ifdef BGI_SANITIZED
    GTEST_SKIP() << "the sanitizers replace the allocator; counted in the plain build only";
#endif
    for (const robust::Program& p : robust::programs()) {
        SCOPED_TRACE(p.name);
        const std::string report = make_temp_dir() + "/alloc";
        RunResult r = run_program(p.name, robust::stretched(robust::demo_script(p), 6) + "pass 40\n",
                                  {std::string("LD_PRELOAD=") + ROBUST_ALLOC_PRELOAD, "ALLOC_COUNT_REPORT=" + report});
        ASSERT_EQ(r.status, 1) << r.err;
        std::map<long long, long long> counts = read_counts(report);
        ASSERT_FALSE(counts.empty()) << "the preload did not run";
        // Interval k: pass k and the events of kbhit k + 1. Checked when
        // neither kbhit k nor k + 1 delivered an event: pass k draws the
        // same scene as the pass before it. (The first pass of a new view
        // may still grow the layer's polygon buffers to a new high mark.)
        long long k = 0, checked = 0;
        bool events = true, events_before = true;
        for (const std::string& line : r.trace) {
            if (line.rfind("event", 0) == 0) events = true;
            if (line.rfind("kbhit ", 0) != 0) continue;
            if (k >= 2 && !events && !events_before && line == "kbhit 0") {
                ++checked;
                EXPECT_EQ(counts[k], 0) << "allocations in pass " << k;
            }
            ++k;
            events_before = events;
            events = false;
        }
        EXPECT_GT(checked, 60);
    }
}

}  // namespace
