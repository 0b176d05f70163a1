// The double-click rule of the window and the page: 500 ms, 2 pixels, never a third.
#include <gtest/gtest.h>

#include <vector>

#include "bgi/backends/double_click.h"

namespace {

struct Press { double time; int x, y; int message; };
struct Case { const char* name; std::vector<Press> presses; };

TEST(DoubleClick, SecondPressWithin500MsAnd2PixelsIs515NeverAThird) {
    const Case cases[] = {
        {"a lone press", {{0, 10, 10, 513}}},
        {"a quick second press", {{0, 10, 10, 513}, {500, 10, 10, 515}}},
        {"too late by a millisecond", {{0, 10, 10, 513}, {501, 10, 10, 513}}},
        {"2 pixels off in x and y", {{0, 10, 10, 513}, {100, 12, 8, 515}}},
        {"3 pixels off in x", {{0, 10, 10, 513}, {100, 13, 10, 513}}},
        {"3 pixels off in y", {{0, 10, 10, 513}, {100, 10, 7, 513}}},
        {"a third quick press is a press", {{0, 10, 10, 513}, {100, 10, 10, 515}, {200, 10, 10, 513}}},
        {"and a fourth a double-click again", {{0, 5, 5, 513}, {100, 5, 5, 515}, {200, 5, 5, 513}, {300, 5, 5, 515}}},
        {"measured from the press before", {{0, 0, 0, 513}, {400, 2, 0, 515}, {800, 4, 0, 513}, {1200, 6, 0, 515}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bgi::DoubleClick rule;
        for (const Press& p : c.presses) EXPECT_EQ(rule.press(p.time, p.x, p.y), p.message) << "at " << p.time;
    }
}

TEST(DoubleClick, AForgottenPressStartsAfresh) {
    bgi::DoubleClick rule;
    EXPECT_EQ(rule.press(0, 10, 10), 513);
    rule.forget();
    EXPECT_EQ(rule.press(100, 10, 10), 513);
    EXPECT_EQ(rule.press(200, 10, 10), 515);
}

}  // namespace
