// graphics.cpp - the BGI calls: state, trace, and the hand-off to the
// rasterizer and the backend.
//
// Sections: state - start-up (initwindow) - input (kbhit and the sink) -
// pages - drawing.
#include "bgi/graphics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bgi/backend.h"
#include "bgi/colour.h"
#include "bgi/page.h"
#include "bgi/png_writer.h"
#include "bgi/raster.h"
#include "bgi/script_backend.h"
#include "bgi/trace.h"
#include "bgi/window_backend.h"

namespace bgi {
namespace {

// ---- state ----------------------------------------------------------------

struct State : InputSink {
    int active = 0, visual = 0;
    int colour = WHITE;
    int fill_pattern = SOLID_FILL, fill_colour = WHITE;
    // What the drawing calls use, kept in step with the values above.
    Page* active_page = &pages[0];
    // Each page's rows whose clearing waits for the first drawing on them
    // (see clearviewport); the active page's among them.
    DeferredClear deferred[kPageCount] = {};
    DeferredClear* active_deferred = &deferred[0];
    // The active page while drawing may go straight onto it (no row of it
    // waits for its clear), else null: the one test of the plain drawing
    // path. settle() renews it; it must run whenever the page becomes
    // unready (cleared) and after every change of page.
    Page* ready = &pages[0];
    std::uint32_t line_rgb = 0xFFFFFF, fill_rgb = 0xFFFFFF;
    MouseHandler handlers[4] = {};  // messages 512 .. 515
    bool key_seen = false;
    bool started = false;
    std::unique_ptr<Backend> backend;
    const char* shots_dir = nullptr;
    long long shots_count = 0;
    bool shots_failed = false;

    void settle() { ready = !active_deferred->count ? active_page : nullptr; }

    // Page n with whatever its clear still owes done.
    Page& cleared(int n) {
        if (deferred[n].count) clear_deferred(page(n), deferred[n], 0, kHeight), settle();
        return page(n);
    }

    // The visual page, its clearing finished: what it shows.
    const Page& shown_page() { return cleared(visual); }

    void mouse(int code, int x, int y) override {
        if (trace().on()) trace().call("event", {code, x, y});
        MouseHandler h = handlers[code - WM_MOUSEMOVE];
        if (h) h(x, y);
    }
    void key() override {
        trace().call("event key");
        key_seen = true;
    }
    void close() override {
        trace().call("event close");
        key_seen = true;
    }
    void shot(const std::string& path) override {
        std::string error;
        if (!write_png(path, shown_page(), error))
            std::fprintf(stderr, "BGI_SCRIPT: cannot write picture %s: %s\n", path.c_str(), error.c_str());
    }
};

// At namespace scope and constant-initialised: reaching it costs no guard.
constinit State the_state;
inline State& state() { return the_state; }

bool valid_page(int n) { return n >= 0 && n < kPageCount; }

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::string program_name() {
#ifdef __GLIBC__
    if (program_invocation_short_name && *program_invocation_short_name)
        return program_invocation_short_name;
#endif
    return "bgi";
}

}  // namespace
}  // namespace bgi

using namespace bgi;

// ---- start-up ---------------------------------------------------------------

void initwindow(int width, int height) {
    State& s = state();
    if (const char* path = env("BGI_TRACE"); path && !trace().on() && !s.started) trace().open(path);
    trace().call("initwindow", {width, height});
    if (s.started) return;
    s.started = true;
    s.shots_dir = env("BGI_SHOTS");

    const std::string name = program_name();
    if (const char* script = env("BGI_SCRIPT")) {
        ParsedScript parsed = load_script(script);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            trace().flush();
            std::exit(2);
        }
        s.backend = make_script_backend(std::move(parsed.commands));
        return;
    }
    std::string error;
    s.backend = make_window_backend(name, error);
    if (!s.backend) {
        std::fprintf(stderr, "%s: %s; to run without a window, set BGI_SCRIPT to a script of mouse commands\n",
                     name.c_str(), error.c_str());
        trace().flush();
        std::exit(2);
    }
    s.backend->show(page(s.visual));
}

void registermousehandler(int kind, MouseHandler handler) {
    if (trace().on()) trace().call("registermousehandler", {kind});
    if (kind >= WM_MOUSEMOVE && kind <= WM_LBUTTONDBLCLK) state().handlers[kind - WM_MOUSEMOVE] = handler;
}

// ---- input ------------------------------------------------------------------

int kbhit() {
    State& s = state();
    if (s.backend) s.backend->poll(s);
    int r = s.key_seen ? 1 : 0;
    trace().call("kbhit", {r});
    trace().flush();
    return r;
}

// ---- pages ------------------------------------------------------------------

void setactivepage(int n) {
    if (trace().on()) [[unlikely]] trace().call("setactivepage", {n});
    State& s = state();
    if (valid_page(n)) s.active = n, s.active_page = &page(n), s.active_deferred = &s.deferred[n];
    s.settle();
}

void setvisualpage(int n) {
    State& s = state();
    if (trace().on()) [[unlikely]] trace().call("setvisualpage", {n});
    if (valid_page(n)) s.visual = n;
    const Page& shown = s.shown_page();
    if (s.backend) s.backend->show(shown);
    if (s.shots_dir) {
        char name[32];
        std::snprintf(name, sizeof name, "/%06lld.png", ++s.shots_count);
        std::string path = std::string(s.shots_dir) + name, error;
        if (!write_png(path, shown, error) && !s.shots_failed) {
            s.shots_failed = true;
            std::fprintf(stderr, "BGI_SHOTS: cannot write %s: %s\n", path.c_str(), error.c_str());
        }
    }
}

// The page the drawing calls write: the active one.
namespace {
bgi::Page& canvas(State& s) { return *s.active_page; }
}  // namespace

// The clearing waits: a row is cleared when something is first drawn on it
// or when the page is shown, and a fill writes the black around its spans
// with them, so that what it covers is written once, not twice.
void clearviewport() {
    if (trace().on()) [[unlikely]] trace().call("clearviewport");
    State& s = state();
    defer_clear(*s.active_deferred);
    s.settle();
}

// ---- drawing ----------------------------------------------------------------

// With the trace off and the page free, each call below is one test and
// the drawing itself; line() takes draw_line into its own body, since a
// curve or a mesh is thousands of lines of a pixel or two, where a second
// call costs as much as the pixels. The rest (the trace line, first, so
// that a crash in the drawing leaves the call on record) is out of line,
// so that the plain path stays short.
namespace {
[[gnu::noinline, gnu::cold]] void traced(const char* name, int a) { trace().call(name, {a}); }
[[gnu::noinline, gnu::cold]] void traced(const char* name, int a, int b) { trace().call(name, {a, b}); }

bool plain(const State& s) { return !trace().on() && s.ready; }

// The active page, for drawing anywhere on it: cleared for real.
Page& whole_canvas(State& s) {
    canvas(s);
    return s.cleared(s.active);
}

[[gnu::noinline, gnu::cold]] void line_checked(int x1, int y1, int x2, int y2) {
    if (trace().on()) trace().call("line", {x1, y1, x2, y2});
    State& s = state();
    draw_line(whole_canvas(s), x1, y1, x2, y2, s.line_rgb);
}

[[gnu::noinline, gnu::cold]] void rectangle_checked(int left, int top, int right, int bottom) {
    if (trace().on()) trace().call("rectangle", {left, top, right, bottom});
    State& s = state();
    draw_rectangle(whole_canvas(s), left, top, right, bottom, s.line_rgb);
}
}  // namespace

void setcolor(int c) {
    State& s = state();
    s.colour = c;
    s.line_rgb = colour_rgb(c);
    if (trace().on()) [[unlikely]] traced("setcolor", c);
}

void setfillstyle(int pattern, int c) {
    State& s = state();
    s.fill_pattern = pattern;
    s.fill_colour = c;
    s.fill_rgb = pattern == EMPTY_FILL ? 0u : colour_rgb(c);
    if (trace().on()) [[unlikely]] traced("setfillstyle", pattern, c);
}

[[gnu::flatten]] void line(int x1, int y1, int x2, int y2) {
    State& s = state();
    if (!plain(s)) [[unlikely]] return line_checked(x1, y1, x2, y2);
    draw_line(*s.ready, x1, y1, x2, y2, s.line_rgb);
}

void line_strip(int n, const int* xs, const int* ys) {
    State& s = state();
    if (!plain(s)) [[unlikely]] {
        for (int k = 0; k < n; ++k) line_checked(xs[k], ys[k], xs[k + 1], ys[k + 1]);
        return;
    }
    draw_strip(*s.ready, xs, ys, n, s.line_rgb);
}

void rectangle(int left, int top, int right, int bottom) {
    State& s = state();
    if (!plain(s)) [[unlikely]] return rectangle_checked(left, top, right, bottom);
    draw_rectangle(*s.ready, left, top, right, bottom, s.line_rgb);
}

namespace {
// fillpoly on a page whose clear waits: the fill writes the black of its
// rows with it, then the outline's rows (the corners' rows included) are
// cleared before it is drawn.
[[gnu::noinline, gnu::cold]] void fill_on_deferred(State& s, Page& p, int* points, int n, unsigned shared) {
    DeferredClear& d = *s.active_deferred;
    fill_polygon(p, points, n, s.fill_rgb, d);
    int top = points[1], bottom = points[1];
    for (int i = 1; i < n; ++i) top = std::min(top, points[2 * i + 1]), bottom = std::max(bottom, points[2 * i + 1]);
    clear_deferred(p, d, top, bottom < kHeight ? bottom + 1 : kHeight);
    s.settle();
    draw_polygon(p, points, n, s.line_rgb, shared);
}

// The count, then the corners as passed.
[[gnu::noinline, gnu::cold]] void trace_fillpoly(int n, const int* points) {
    static int args[4097];
    int count = 1;
    args[0] = n;
    for (int i = 0; points && i < n && count + 2 <= 4097; ++i) {
        args[count++] = points[2 * i];
        args[count++] = points[2 * i + 1];
    }
    trace().call("fillpoly", args, count);
}

inline void fill_and_outline(int n, int* points, unsigned shared) {
    State& s = state();
    if (trace().on()) [[unlikely]] trace_fillpoly(n, points);
    if (n < 1 || !points) return;
    Page* p = s.ready;
    if (!p) [[unlikely]] {
        p = &canvas(s);
        if (s.active_deferred->count) return fill_on_deferred(s, *p, points, n, shared);
    }
    fill_polygon(*p, points, n, s.fill_rgb);
    draw_polygon(*p, points, n, s.line_rgb, shared);
}
}  // namespace

void fillpoly(int n, int* points) { fill_and_outline(n, points, 0); }

void fillpoly_sharing(int n, int* points, unsigned shared) { fill_and_outline(n, points, shared); }

void fillpoly_covered(int n, int* points) {
    if (trace().on()) [[unlikely]] trace_fillpoly(n, points);
}
