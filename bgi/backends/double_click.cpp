/*
 * Compares each press with the remembered one before replacing it, so three quick presses in place
 * give down, double-click, down.
 */
#include "bgi/backends/double_click.h"

#include <cstdlib>

namespace bgi {

int DoubleClick::press(double time_ms, int x, int y) {
    // Both limits are inclusive: 500 ms and 2 pixels still pair.
    const bool second = have_press_ && !last_was_double_ && time_ms - last_time_ <= kDoubleClickMs &&
                        std::abs(x - last_x_) <= kDoubleClickPixels && std::abs(y - last_y_) <= kDoubleClickPixels;
    have_press_ = true;
    last_was_double_ = second;
    last_time_ = time_ms;
    last_x_ = x;
    last_y_ = y;
    return second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

}  // namespace bgi
