// graphics.cpp - the BGI calls: the drawing state, each call's trace line,
// then its drawing on the active page.
//
// Sections: state - start-up (initwindow) - input (kbhit) - pages - drawing.
#include "bgi/graphics.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bgi/backends/backend.h"
#include "bgi/backends/script_backend.h"
#include "bgi/backends/window_backend.h"
#include "bgi/raster/page.h"
#include "bgi/raster/raster.h"
#include "bgi/record/outputs.h"
#include "bgi/record/pass.h"
#include "bgi/record/png_writer.h"
#include "bgi/record/text_lines.h"
#include "bgi/record/trace.h"

namespace bgi {
namespace {

// ---- state ----------------------------------------------------------------

std::string program_name() {
#ifdef __GLIBC__
    if (program_invocation_short_name && *program_invocation_short_name)
        return program_invocation_short_name;
#endif
    return "bgi";
}

// The drawing state (the pages, the colour and the fill as the program
// passed them, as a kept pass holds them too) and the run's input and outputs.
struct State : InputSink, CallState {
    MouseHandler handlers[4] = {};  // messages WM_MOUSEMOVE .. WM_LBUTTONDBLCLK
    bool key_seen = false;
    bool started = false;
    std::unique_ptr<Backend> backend;
    const char* shots_dir = nullptr;
    long long shots_count = 0;
    bool shots_failed = false;  // a page of BGI_SHOTS could not be written
    bool shot_failed = false;   // a script's shot could not be written
    bool output_failed = false; // the program's standard output could not be written

    void mouse(int code, int x, int y) override {
        trace().call("event", {code, x, y});
        MouseHandler h = handlers[code - WM_MOUSEMOVE];
        if (h) h(x, y);
        // What a handler printed (bspline_edit's counts) and could not be
        // written is a lost result: said once, at once, while errno holds why.
        if (!output_failed && std::ferror(stdout)) {
            const int failure = errno;
            output_failed = true;
            std::fprintf(stderr, "%s: cannot write the standard output: %s\n", program_name().c_str(),
                         std::strerror(failure));
        }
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
        if (!replaces_only_a_picture(path, error) || !write_png(path, page(visual), error)) {
            std::fprintf(stderr, "BGI_SCRIPT: cannot write picture %s: %s\n", escaped(path).c_str(), error.c_str());
            shot_failed = true;
        }
    }
};

State state;

// A call carried out by the rules that draw a kept call again (calls.h), so
// that the live pages and the replayed ones cannot differ: fillpoly's fill
// then outline, page numbers outside the pages ignored, the colours.
void draw(const Call& c, const int* corners = nullptr) { apply(c, corners, state, pages); }

// A call's trace line, by its name and count of arguments in the calls'
// table (calls.h).
template <Call::Kind K, class... Args>
void trace_call(Args... args) {
    static_assert(kCallNames[K].args == sizeof...(Args), "the table's count of arguments");
    trace().call(kCallNames[K].name, {static_cast<long long>(args)...});
}

// A call that changes the drawing state or the active page, all it does:
// its trace line, its place in the kept pass, and its drawing.
template <Call::Kind K, class... Args>
void carry_out(Site at, Args... args) {
    trace_call<K>(args...);
    const Call c{K, {args...}};
    if (keeping_passes()) keep_call(c, at);
    draw(c);
}

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace
}  // namespace bgi

using namespace bgi;

// ---- start-up ---------------------------------------------------------------

namespace {

// The variables the layer reads, for --help: the layer's own facts, the
// same for every program.
constexpr const char* kVariables =
    "Variables:\n"
    "  BGI_SCRIPT=FILE  run without a window, the mouse and keys read from FILE\n"
    "                   (down/move/up/dblclick X Y, key, close, pass [N], shot FILE)\n"
    "  BGI_TRACE=FILE   write every call into the layer to FILE, one line each\n"
    "  BGI_SHOTS=DIR    write every shown page as DIR/000001.png, DIR/000002.png, ...\n";

// The outputs asked for that would replace an input: the trace in place of
// the script, a numbered picture in place of either. Said before the trace
// is opened, so that nothing has been truncated.
void refuse_overwrites(const char* script, const char* trace_path, const char* shots) {
    auto refuse = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::exit(2);
    };
    if (script && trace_path && same_file(script, trace_path))
        refuse("BGI_TRACE: " + escaped(trace_path) + " is the script BGI_SCRIPT reads; the trace would replace it");
    if (shots && script && among_pictures(script, shots))
        refuse("BGI_SHOTS: a picture in " + escaped(shots) + " would replace the script " + escaped(script));
    if (shots && trace_path && among_pictures(trace_path, shots))
        refuse("BGI_SHOTS: a picture in " + escaped(shots) + " would replace the trace " + escaped(trace_path));
}

// The same for the script's own shots, as it is read: none may be written
// over the script or the trace. The line that refuses one, or "".
std::string shot_over_input(const ScriptCommand& c, const char* script, const char* trace_path) {
    if (c.kind != ScriptCommand::Shot) return "";
    const char* const other = same_file(c.path, script) ? "the script"
                              : trace_path && same_file(c.path, trace_path) ? "the trace"
                                                                            : nullptr;
    if (!other) return "";
    return "BGI_SCRIPT: the picture of 'shot " + escaped(c.path) + "' would replace " + other;
}

}  // namespace

void bgi::answer_arguments(int argc, char** argv, const char* about) {
    if (argc < 2) return;
    const std::string name = program_name(), word = argv[1];
    if (argc == 2 && (word == "--help" || word == "-h")) {
        std::printf("%s\n%s", about, kVariables);
        std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2);
    }
    std::fprintf(stderr, "%s: takes no arguments but --help, not %s\n", name.c_str(), quoted(word).c_str());
    std::exit(2);
}

// A trace or a shots folder that cannot be used, or that another run holds,
// stops the run here, with status 2: nothing has been drawn yet, and the
// output asked for would not come.
void initwindow(int width, int height, Site) {
    State& s = state;
    const char* const script = env("BGI_SCRIPT");
    const char* const trace_path = env("BGI_TRACE");
    if (!s.started) refuse_overwrites(script, trace_path, env("BGI_SHOTS"));
    if (trace_path && !trace().on() && !s.started && !trace().open(trace_path))
        std::exit(2);
    trace().call("initwindow", {width, height});
    if (s.started) return;
    s.started = true;
    s.shots_dir = env("BGI_SHOTS");
    if (std::string error; s.shots_dir && !can_write_into(s.shots_dir, error)) {
        std::fprintf(stderr, "BGI_SHOTS: cannot write into %s: %s\n", escaped(s.shots_dir).c_str(), error.c_str());
        trace().flush();
        std::exit(2);
    }
    if (std::string error; s.shots_dir) {
        const Hold hold = hold_folder(s.shots_dir, error);
        if (hold != Hold::Held) {
            if (hold == Hold::InUse)
                std::fprintf(stderr, "BGI_SHOTS: %s is in use by another run\n", escaped(s.shots_dir).c_str());
            else
                std::fprintf(stderr, "BGI_SHOTS: cannot write into %s: %s\n", escaped(s.shots_dir).c_str(),
                             error.c_str());
            trace().flush();
            std::exit(2);
        }
    }

    const std::string name = program_name();
    std::string error;
    if (script) {
        s.backend = make_script_backend(
            script, [&](const ScriptCommand& c) { return shot_over_input(c, script, trace_path); }, error);
        if (!s.backend) {
            std::fprintf(stderr, "%s\n", error.c_str());
            trace().flush();
            std::exit(2);
        }
        return;
    }
    s.backend = make_window_backend(name, error);
    if (!s.backend) {
        std::fprintf(stderr, "%s: %s; to run without a window, set BGI_SCRIPT to a script of mouse commands"
                     " (or use make run with DISPLAY unset, which plays the demo script)\n",
                     name.c_str(), error.c_str());
        trace().flush();
        std::exit(2);
    }
    s.backend->show(page(s.visual));
}

void registermousehandler(int kind, MouseHandler handler, Site) {
    trace().call("registermousehandler", {kind});
    if (kind >= WM_MOUSEMOVE && kind <= WM_LBUTTONDBLCLK) state.handlers[kind - WM_MOUSEMOVE] = handler;
}

// ---- input ------------------------------------------------------------------

// The key that ends the program ends it here with status 2 instead of 1
// when a picture or the trace could not be written during the run, so that
// the failure never looks like success.
int kbhit(Site) {
    State& s = state;
    if (s.backend) s.backend->poll(s);
    int r = s.key_seen ? 1 : 0;
    trace().call("kbhit", {r});
    trace().flush();
    if (const std::string note = r && s.shots_dir ? leftovers_note(s.shots_dir, s.shots_count) : ""; !note.empty())
        std::fprintf(stderr, "BGI_SHOTS: %s\n", note.c_str());
    if (r && (s.shots_failed || s.shot_failed || s.output_failed || trace().failed())) std::exit(2);
    return r;
}

// ---- pages ------------------------------------------------------------------

void setactivepage(int n, Site at) {
    State& s = state;
    trace_call<Call::ActivePage>(n);
    if (keeping_passes()) keep_active_page(s, n, at);
    draw({Call::ActivePage, {n}});
}

void setvisualpage(int n, Site) {
    State& s = state;
    trace_call<Call::VisualPage>(n);
    draw({Call::VisualPage, {n}});
    if (keeping_passes()) keep_visual_page(s.visual);
    const Page& shown = page(s.visual);
    if (s.backend) s.backend->show(shown);
    if (s.shots_dir) {
        std::string path = shot_path(s.shots_dir, ++s.shots_count), error;
        if (!write_png(path, shown, error) && !s.shots_failed) {
            s.shots_failed = true;
            std::fprintf(stderr, "BGI_SHOTS: cannot write %s: %s\n", escaped(path).c_str(), error.c_str());
        }
    }
}

void clearviewport(Site at) {
    carry_out<Call::Clear>(at);
}

// ---- drawing ----------------------------------------------------------------
// Each call is traced before it draws, so that a crash in the drawing leaves
// the call on record.

void setcolor(int c, Site at) {
    carry_out<Call::Colour>(at, c);
}

void setfillstyle(int pattern, int c, Site at) {
    carry_out<Call::FillStyle>(at, pattern, c);
}

void line(int x1, int y1, int x2, int y2, Site at) {
    carry_out<Call::Line>(at, x1, y1, x2, y2);
}

void rectangle(int left, int top, int right, int bottom, Site at) {
    carry_out<Call::Rectangle>(at, left, top, right, bottom);
}

void fillpoly(int n, int* points, Site at) {
    if (trace().on()) {
        // The count, then the corners as passed (at most 2048 of them).
        static int args[1 + 2 * 2048];
        int count = 0;
        args[count++] = n;
        for (int i = 0; points && i < n && i < 2048; ++i) {
            args[count++] = points[2 * i];
            args[count++] = points[2 * i + 1];
        }
        trace().call(call_name(Call::Polygon), args, count);
    }
    if (keeping_passes()) keep_polygon(n, points, at);
    if (n < 1 || !points) return;
    // All n corners are the program's own, from the first on.
    draw({Call::Polygon, {n, 0, n}}, points);
}
