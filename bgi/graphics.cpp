// graphics.cpp - the BGI calls: the pages and the drawing state, and each
// call carried out by its entry in the calls' table (bgi/record/calls.h).
//
// Sections: state - start-up (initwindow) - input (kbhit) - pages - drawing.
#include "bgi/graphics.h"

#include <algorithm>
#include <memory>

#include "bgi/backends/backend.h"
#include "bgi/files/trace.h"
#include "bgi/raster/page.h"
#include "bgi/record/calls.h"
#include "bgi/record/pass.h"
#include "bgi/run.h"

namespace bgi {
namespace {

// ---- state ----------------------------------------------------------------

// The layer as the calls leave it: its four pages and the drawing state
// (the active and visual page, the colour and the fill as the program
// passed them), the handlers and the key, the input and the run's outputs.
struct State : InputSink {
    Page pages[kPageCount];  // zero-initialised: black
    CallState drawing;
    MouseHandler handlers[4] = {};  // messages WM_MOUSEMOVE .. WM_LBUTTONDBLCLK
    bool key_seen = false;
    bool started = false;
    Run run;
    std::unique_ptr<Backend> backend;

    const Page& shown() const { return pages[drawing.visual]; }

    void mouse(int code, int x, int y) override {
        trace().call(kEventLine, {code, x, y});
        MouseHandler h = handlers[code - WM_MOUSEMOVE];
        if (h) h(x, y);
        run.check_standard_output();
    }
    void key() override {
        trace().call("event key");
        key_seen = true;
    }
    void close() override {
        trace().call("event close");
        key_seen = true;
    }
    void shot(const std::string& path) override { run.shot(path, shown()); }
};

State state;

// A call's trace line, by its entry: its name, its arguments, and its
// corners (the first kMostTracedCorners of them).
void trace_call(const Call& c, const int* corners) {
    const CallEntry& e = entry(c.kind);
    trace().call(e.name, c.a, e.args, corners, 2 * std::min(c.corner_count, kMostTracedCorners));
}

// A call as the program made it, corners its own (a fillpoly's), all it
// does: its trace line, its place in the kept pass, and its drawing, by the
// rules that draw a kept or traced call again, so that the live pages and the
// replayed ones cannot differ. Each call is traced before it draws, so that
// a crash in the drawing leaves the call on record.
void carry_out(const Call& c, Site at, const int* corners = nullptr) {
    trace_call(c, corners);
    if (keeping_passes()) keep_call(c, corners, at, state.drawing, state.pages);
    apply(c, corners, state.drawing, state.pages);
}

}  // namespace

Page& drawn_page(int n) { return state.pages[n]; }

void answer_arguments(int argc, char** argv, const char* about) { answer_command_line(argc, argv, about); }

}  // namespace bgi

using namespace bgi;

// ---- start-up ---------------------------------------------------------------

void initwindow(int width, int height, Site) {
    State& s = state;
    if (!s.started) s.run.open_outputs();
    trace_call(make_call<Call::InitWindow>(width, height), nullptr);
    if (s.started) return;
    s.started = true;
    s.backend = s.run.open_input();
    s.backend->show(s.shown());
}

void registermousehandler(int kind, MouseHandler handler, Site) {
    trace_call(make_call<Call::MouseHandler>(kind), nullptr);
    if (kind >= WM_MOUSEMOVE && kind <= WM_LBUTTONDBLCLK) state.handlers[kind - WM_MOUSEMOVE] = handler;
}

// ---- input ------------------------------------------------------------------

int kbhit(Site) {
    State& s = state;
    if (s.backend) s.backend->poll(s);
    const int r = s.key_seen ? 1 : 0;
    trace_call(make_call<Call::Kbhit>(r), nullptr);
    trace().flush();
    if (r) s.run.end();
    return r;
}

// ---- pages ------------------------------------------------------------------

void setactivepage(int n, Site at) {
    carry_out(make_call<Call::ActivePage>(n), at);
}

void setvisualpage(int n, Site at) {
    State& s = state;
    carry_out(make_call<Call::VisualPage>(n), at);
    if (s.backend) s.backend->show(s.shown());
    s.run.page_shown(s.shown());
}

void clearviewport(Site at) {
    carry_out(make_call<Call::Clear>(), at);
}

// ---- drawing ----------------------------------------------------------------

void setcolor(int c, Site at) {
    carry_out(make_call<Call::Colour>(c), at);
}

void setfillstyle(int pattern, int c, Site at) {
    carry_out(make_call<Call::FillStyle>(pattern, c), at);
}

void line(int x1, int y1, int x2, int y2, Site at) {
    carry_out(make_call<Call::Line>(x1, y1, x2, y2), at);
}

void rectangle(int left, int top, int right, int bottom, Site at) {
    carry_out(make_call<Call::Rectangle>(left, top, right, bottom), at);
}

// All n corners are the program's own, from the first on.
void fillpoly(int n, int* points, Site at) {
    Call c = make_call<Call::Polygon>(n);
    c.corner_count = corners_drawn(n, points ? n : 0);
    carry_out(c, at, points);
}
