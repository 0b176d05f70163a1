// The double-click rule of the window and the page: within its time and its
// distance, never a third. The cases are written around the tunables, so
// that a change of them is checked, not restated.
#include <gtest/gtest.h>

#include <vector>

#include "bgi/backends/double_click.h"

namespace {

// time is in milliseconds on one running clock, not the gap since the press before; message is the
// expected result, 513 for a plain press and 515 for a double-click.
struct Press { double time; int x, y; int message; };
struct Case { const char* name; std::vector<Press> presses; };

constexpr double T = bgi::kDoubleClickMs;
constexpr int D = bgi::kDoubleClickPixels;
constexpr int P = WM_LBUTTONDOWN, DBL = WM_LBUTTONDBLCLK;

TEST(DoubleClick, SecondPressWithinTheTimeAndDistanceIsADoubleClickNeverAThird) {
    const Case cases[] = {
        {"a lone press", {{0, 10, 10, P}}},
        {"a second press at the time's end", {{0, 10, 10, P}, {T, 10, 10, DBL}}},
        {"too late by a millisecond", {{0, 10, 10, P}, {T + 1, 10, 10, P}}},
        {"the distance off in x and y", {{0, 10, 10, P}, {T / 5, 10 + D, 10 - D, DBL}}},
        {"a pixel further in x", {{0, 10, 10, P}, {T / 5, 11 + D, 10, P}}},
        {"a pixel further in y", {{0, 10, 10, P}, {T / 5, 10, 9 - D, P}}},
        {"a third quick press is a press", {{0, 10, 10, P}, {T / 5, 10, 10, DBL}, {2 * T / 5, 10, 10, P}}},
        {"and a fourth a double-click again",
         {{0, 5, 5, P}, {T / 5, 5, 5, DBL}, {2 * T / 5, 5, 5, P}, {3 * T / 5, 5, 5, DBL}}},
        {"measured from the press before",
         {{0, 0, 0, P}, {0.8 * T, D, 0, DBL}, {1.6 * T, 2 * D, 0, P}, {2.4 * T, 3 * D, 0, DBL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bgi::DoubleClick rule;
        for (const Press& p : c.presses) EXPECT_EQ(rule.press(p.time, p.x, p.y), p.message) << "at " << p.time;
    }
}

TEST(DoubleClick, AForgottenPressStartsAfresh) {
    bgi::DoubleClick rule;
    EXPECT_EQ(rule.press(0, 10, 10), P);
    rule.forget();
    EXPECT_EQ(rule.press(T / 5, 10, 10), P);
    EXPECT_EQ(rule.press(2 * T / 5, 10, 10), DBL);
}

}  // namespace
