// xsession.h - a private X server (Xvfb) and a real program window on it.
//
//   XSession x;                         // starts Xvfb on a free display
//   WindowRun w(x, "bgi_probe");        // starts the program, finds its window
//   w.xdotool("mousemove --window %W 100 100 click 1");   // %W: the window id
//   w.wait_output("down 100 100\n");
//   w.wait_trace("event 513 100 100", 2);  // the press, then two shown pages
//   Picture shot = w.screenshot();      // the window's drawing area
//   int status = w.wait_exit();
//
// Everything started is killed and reaped when the objects go.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bgi/backends/double_click.h"
#include "tests/support/run.h"

struct _XDisplay;

// Presses this far apart (the double-click time and a margin for the
// window's own delays) are two presses.
constexpr int kPressesApartMs = static_cast<int>(bgi::kDoubleClickMs) + 100;

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }  // ":N"
    _XDisplay* display() const { return display_; }
    // How many mapped top-level windows have this title.
    int windows_named(const std::string& title) const;
    std::string error;

private:
    pid_t server_ = -1;
    std::string name_;
    _XDisplay* display_ = nullptr;
};

class WindowRun {
public:
    WindowRun(XSession& x, const std::string& program, const std::vector<std::string>& env = {});
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    bool ok() const { return window_ != 0; }
    unsigned long window() const { return window_; }
    std::string title() const;
    // Size of the window (its drawing area: no window manager frames it).
    void size(int& w, int& h) const;
    // Runs xdotool with these arguments, %W replaced by the window id.
    bool xdotool(const std::string& args) const;
    // Waits (up to timeout_ms) until the program's stdout ends with text, or contains it.
    bool wait_output(const std::string& text, int timeout_ms = 5000) const;
    std::string output() const;
    // Waits a few passes, so that the window shows the state after the last input.
    void settle(int ms = 300) const;
    // The window's pixels, as 0xRRGGBB.
    Picture screenshot() const;
    // Asks the window to close, as a window manager's close box does.
    void close_box() const;
    // Exit status, 128 + signal, or -1 if it did not end within timeout_ms.
    int wait_exit(int timeout_ms = 5000);
    bool running();
    // Reads the trace as it grows, on from where the last wait stopped: waits
    // (up to timeout_ms) for the line `line` ("" for none) and then for
    // `passes` more shown pages. False if they did not come.
    bool wait_trace(const std::string& line, int passes = 0, int timeout_ms = 10000);
    std::string dir;  // working directory: stdout, stderr, trace

private:
    bool read_trace();

    XSession& x_;
    pid_t pid_ = -1;
    int status_ = -1;
    unsigned long window_ = 0;
    std::FILE* trace_ = nullptr;
    std::string trace_buf_;  // read, from trace_pos_ on not yet looked at
    size_t trace_pos_ = 0;
};
