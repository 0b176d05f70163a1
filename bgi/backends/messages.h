// messages.h - what input becomes: Windows mouse messages, a key, the close
// box, a picture asked for; and the sink that takes them.
//
// Every source of input (the window, the page's canvas, a script) hands its
// input to an InputSink as these messages; the layer's core is the sink that
// runs the programs' mouse handlers for them.
#pragma once

#include <string>

// Windows mouse message numbers. The page's scripts get these lines, as
// written, in the site's rules.js (web/site_rules.mjs reads them).
constexpr int WM_MOUSEMOVE = 512;
constexpr int WM_LBUTTONDOWN = 513;
constexpr int WM_LBUTTONUP = 514;
constexpr int WM_LBUTTONDBLCLK = 515;

namespace bgi {

// The page's queue of messages (bgi/backends/web_backend.cpp takes what
// web/static/page.js puts in) carries these beside the mouse messages.
constexpr int kKeyMessage = 1;    // a key that ends the program
constexpr int kCloseMessage = 2;  // a script's `close`

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void mouse(int code, int x, int y) = 0;  // one Windows mouse message
    virtual void key() = 0;                          // a key press that ends the program
    virtual void close() = 0;                        // the window's close box
    virtual void shot(const std::string& path) = 0;  // write the visual page now
};

}  // namespace bgi
