// double_click.h - Windows' rule for a double-click, for every backend that
// has a real pointer (the SDL window and the web page's canvas).
//
// A press within kDoubleClickMs and kDoubleClickPixels (in x and in y) of
// the press before it is the second press of a double-click,
// WM_LBUTTONDBLCLK, unless that press already was one: a third quick press
// is a press again, WM_LBUTTONDOWN. Times are the
// pointer events' own milliseconds; positions are in the pointer's own
// pixels (the window's, or the page's CSS pixels), not the drawing area's.
#pragma once

#include "bgi/backends/messages.h"

namespace bgi {

// Windows' defaults. The page's tests get these lines in the site's
// rules.js (web/site_rules.mjs reads them).
constexpr double kDoubleClickMs = 500;  // the most time from the press before
constexpr int kDoubleClickPixels = 2;   // the most distance from it, in x and in y

class DoubleClick {
public:
    // The message of a press at (x, y) at time_ms: WM_LBUTTONDOWN or
    // WM_LBUTTONDBLCLK. Remembers the press for the next one.
    int press(double time_ms, int x, int y);
    // Forgets the last press: the next one is a press, whatever it is near.
    void forget() { have_press_ = false; }

private:
    bool have_press_ = false;
    bool last_was_double_ = false;
    double last_time_ = 0;
    int last_x_ = 0, last_y_ = 0;
};

}  // namespace bgi
