/*
 * Runs a private Xvfb server and drives programs in real windows on it. XSession starts the
 * server, learns its display number through a pipe and connects; WindowRun starts a program on
 * that display, waits for its first shown page and finds its window, which the other methods then
 * query, capture or send input to. Progress is followed by reading the program's trace while it
 * grows, and running() collects the exit status once the child ends. WindowRun uses the session's
 * connection, so the session must outlive it.
 */
#include "tests/support/xsession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Gives what the file holds at this moment, or an empty string when there is none yet, so
// wait_output can poll a file still being written.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Xlib's default handler ends the process on a protocol error. A window can vanish between being
// listed and being queried, and with this handler the query just fails.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// True when the window's _NET_WM_PID is pid, or it has none.
bool window_pid(Display* d, Window w, pid_t pid) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    bool match = true;
    // Asks for one 32-bit item. Xlib returns format 32 data as an array of longs, even where a
    // long has 64 bits, hence the cast to unsigned long.
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                           &n, &after, &data) == Success &&
        data && n == 1 && format == 32)
        match = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data) XFree(data);
    return match;
}

}  // namespace

// Failures are left as text in error, not thrown.
XSession::XSession() {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return;
    }
    server_ = fork();
    if (server_ == 0) {
        // Gone with the test, even when it is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // The pipe's write end stays open across execlp, and Xvfb is told its number. With
        // -displayfd the server picks a free display itself, so sessions running side by side do
        // not clash.
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end. Otherwise, if Xvfb died early, the read below would
    // never see the end of the pipe and would block for good.
    close(fds[1]);
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // The pipe closed without a number, as when execlp fails and the child leaves with 127.
    if (number.empty()) {
        error = "Xvfb did not start (is it installed?)";
        return;
    }
    name_ = ":" + number;
    // start_program strips DISPLAY and WindowRun passes it explicitly; this setting serves the
    // test process itself and commands that inherit its environment.
    setenv("DISPLAY", name_.c_str(), 1);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) error = "cannot connect to " + name_;
    XSetErrorHandler(ignore_errors);
}

XSession::~XSession() {
    // Closed while the server still runs, because Xlib treats a lost connection as fatal and ends
    // the process.
    if (display_) XCloseDisplay(display_);
    // The test also keeps a failed fork's -1 away from kill, where it would mean every process
    // that may be signalled.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

int XSession::windows_named(const std::string& title) const {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    int count = 0;
    // Looks at direct children of the root only. That finds top-level windows because no window
    // manager is started here to wrap them in frames.
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(display_, children[i], &name) && name && title == name &&
            XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
            ++count;
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return count;
}

WindowRun::WindowRun(XSession& x, const std::string& program, const std::vector<std::string>& env)
    : x_(x) {
    dir = make_temp_dir();
    std::vector<std::string> vars = {"DISPLAY=" + x.name(), "BGI_TRACE=" + dir + "/trace",
                                     // X and SDL keep some of their start-up memory to the end;
                                     // under the leak checker that alone would change the status.
                                     "ASAN_OPTIONS=detect_leaks=0"};
    // Added last, so a test's own entry replaces a default of the same name in start_program.
    vars.insert(vars.end(), env.begin(), env.end());
    pid_ = start_program(program, dir, vars);
    // The first shown page: by then the window is the one the program keeps
    // (SDL may replace its first window when it sets up the renderer).
    wait_trace("", 1);
    // Find the mapped top-level window with the program's name, and its
    // process id where it gives one: a window of a program that just ended
    // can still be there for a moment.
    Display* d = x.display();
    auto deadline = Clock::now() + std::chrono::seconds(10);
    // Gives up early when the program ends, so window_ can still be unset after the loop.
    while (!window_ && Clock::now() < deadline && running()) {
        Window root_return, parent, *children = nullptr;
        unsigned n = 0;
        XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n);
        for (unsigned i = 0; i < n && !window_; ++i) {
            char* name = nullptr;
            XWindowAttributes a;
            if (XFetchName(d, children[i], &name) && name && program == name &&
                XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                window_pid(d, children[i], pid_))
                window_ = children[i];
            if (name) XFree(name);
        }
        if (children) XFree(children);
        if (!window_) sleep_ms(20);
    }
}

WindowRun::~WindowRun() {
    // A status of 0 or more means running() has already reaped the child; its process id may since
    // belong to another process and must not be signalled.
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (trace_) std::fclose(trace_);
    // A window's trace grows by megabytes a second; stdout and stderr stay.
    std::remove((dir + "/trace").c_str());
}

std::string WindowRun::title() const {
    char* name = nullptr;
    std::string t;
    if (XFetchName(x_.display(), window_, &name) && name) t = name;
    if (name) XFree(name);
    return t;
}

void WindowRun::size(int& w, int& h) const {
    XWindowAttributes a;
    // The size stays 0 x 0 when the window cannot be queried, which screenshot() turns into an
    // empty picture.
    w = h = 0;
    if (XGetWindowAttributes(x_.display(), window_, &a)) w = a.width, h = a.height;
}

bool WindowRun::xdotool(const std::string& args) const {
    std::string a = args;
    // Puts the decimal window id in place of each %W, as in "mousemove --window %W 10 20". The
    // result goes through the shell, so args needs shell quoting.
    for (size_t p; (p = a.find("%W")) != std::string::npos;) a.replace(p, 2, std::to_string(window_));
    std::string cmd = "DISPLAY=" + x_.name() + " xdotool " + a + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string WindowRun::output() const { return slurp(dir + "/stdout"); }

bool WindowRun::wait_output(const std::string& text, int timeout_ms) const {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // The output is checked before the clock, so even a timeout of 0 looks once.
    do {
        if (output().find(text) != std::string::npos) return true;
        sleep_ms(10);
    } while (Clock::now() < deadline);
    return false;
}

void WindowRun::settle(int ms) const {
    // XSync returns once the server has handled the requests sent so far. The sleep then gives the
    // program time to react, which the server cannot report.
    XSync(x_.display(), False);
    sleep_ms(ms);
}

Picture WindowRun::screenshot() const {
    Picture p;
    int w, h;
    size(w, h);
    if (w <= 0 || h <= 0) return p;
    XImage* img = XGetImage(x_.display(), window_, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return p;
    p.width = w;
    p.height = h;
    p.rgb.resize(static_cast<size_t>(w) * h);
    // The mask keeps the low 24 bits, matching the depth of the screen Xvfb was started with.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.rgb[static_cast<size_t>(y) * w + x] = XGetPixel(img, x, y) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
}

void WindowRun::close_box() const {
    Display* d = x_.display();
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    // This is the message a window manager sends for a click on the close box. It asks the program
    // to close and leaves the ending to it.
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window_, False, NoEventMask, &e);
    // Nothing here waits for a reply, so the event has to be pushed out of Xlib's buffer.
    XFlush(d);
}

bool WindowRun::running() {
    // A child can be waited for only once, so the stored status answers every later call.
    if (status_ >= 0) return false;
    int s;
    pid_t r = waitpid(pid_, &s, WNOHANG);
    if (r == pid_) {
        status_ = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
        return false;
    }
    return true;
}

int WindowRun::wait_exit(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (running() && Clock::now() < deadline) sleep_ms(10);
    // Still negative when the program was running at the deadline.
    return status_;
}

bool WindowRun::read_trace() {
    if (!trace_) trace_ = std::fopen((dir + "/trace").c_str(), "r");
    if (!trace_) return false;
    // Keep only the line not yet written whole.
    trace_buf_.erase(0, trace_pos_);
    trace_pos_ = 0;
    // With "abc\nde" read and the position at 4, "de" is kept and the new bytes go after it, up to
    // 1 MiB a call.
    const size_t have = trace_buf_.size(), chunk = 1 << 20;
    trace_buf_.resize(have + chunk);
    size_t n = std::fread(trace_buf_.data() + have, 1, chunk, trace_);
    trace_buf_.resize(have + n);
    // Clears the end-of-file mark, so a later call can read what the program has added since.
    if (n == 0) std::clearerr(trace_);
    return n > 0;
}

// First looks for a line equal to the given one, then counts "setvisualpage" lines after it.
// Reading goes on from where the last call stopped, so lines already consumed are not seen again.
bool WindowRun::wait_trace(const std::string& line, int passes, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    bool found = line.empty();
    while (!found || passes > 0) {
        size_t nl = trace_buf_.find('\n', trace_pos_);
        if (nl == std::string::npos) {
            // Looked at before reading, so that nothing written before the end is missed.
            bool ended = !running();
            if (!read_trace()) {
                // Reached only when there was nothing new to read. After the program has ended
                // that means the whole trace was searched.
                if (ended || Clock::now() >= deadline) return false;
                sleep_ms(5);
            }
            continue;
        }
        // Points into trace_buf_, so it is valid only until the next read_trace().
        std::string_view l(trace_buf_.data() + trace_pos_, nl - trace_pos_);
        trace_pos_ = nl + 1;
        if (!found) found = l == line;
        else if (l.starts_with("setvisualpage")) --passes;
    }
    return true;
}
