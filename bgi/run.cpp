// run.cpp - the run's start-up from its environment, its outputs as it
// goes, and its end.
#include "bgi/run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bgi/backends/script_backend.h"
#include "bgi/backends/window_backend.h"
#include "bgi/files/outputs.h"
#include "bgi/files/png_writer.h"
#include "bgi/files/text_lines.h"
#include "bgi/files/trace.h"

namespace bgi {

namespace {

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Says line and ends the run with status 2, the trace written out first.
[[noreturn]] void stop(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    trace().flush();
    std::exit(2);
}

// The variables the layer reads, for --help: the layer's own facts, the
// same for every program.
constexpr const char* kVariables =
    "Variables:\n"
    "  BGI_SCRIPT=FILE  run without a window, the mouse and keys read from FILE\n"
    "                   (down/move/up/dblclick X Y, key, close, pass [N], shot FILE)\n"
    "  BGI_TRACE=FILE   write every call into the layer to FILE, one line each\n"
    "  BGI_SHOTS=DIR    write every shown page as DIR/000001.png, DIR/000002.png, ...\n";

// A script's shot may not be written over the script or the trace: the line
// that refuses it, or "".
std::string shot_over_input(const ScriptCommand& c, const char* script, const char* trace_path) {
    if (c.kind != ScriptCommand::Shot) return "";
    const char* const other = same_file(c.path, script) ? "the script"
                              : trace_path && same_file(c.path, trace_path) ? "the trace"
                                                                            : nullptr;
    if (!other) return "";
    return "BGI_SCRIPT: the picture of 'shot " + escaped(c.path) + "' would replace " + other;
}

}  // namespace

std::string program_name() {
#ifdef __GLIBC__
    if (program_invocation_short_name && *program_invocation_short_name)
        return program_invocation_short_name;
#endif
    return "bgi";
}

void answer_command_line(int argc, char** argv, const char* about) {
    if (argc < 2) return;
    const std::string name = program_name(), word = argv[1];
    if (argc == 2 && (word == "--help" || word == "-h")) {
        std::printf("%s\n%s", about, kVariables);
        std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2);
    }
    std::fprintf(stderr, "%s: takes no arguments but --help, not %s\n", name.c_str(), quoted(word).c_str());
    std::exit(2);
}

// The outputs asked for that would replace an input: the trace in place of
// the script, a numbered picture in place of either. Said before the trace
// is opened, so that nothing has been truncated.
void Run::open_outputs() {
    script_ = env("BGI_SCRIPT");
    trace_ = env("BGI_TRACE");
    const char* const shots = env("BGI_SHOTS");
    auto refuse = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::exit(2);
    };
    if (script_ && trace_ && same_file(script_, trace_))
        refuse("BGI_TRACE: " + escaped(trace_) + " is the script BGI_SCRIPT reads; the trace would replace it");
    if (shots && script_ && among_pictures(script_, shots))
        refuse("BGI_SHOTS: a picture in " + escaped(shots) + " would replace the script " + escaped(script_));
    if (shots && trace_ && among_pictures(trace_, shots))
        refuse("BGI_SHOTS: a picture in " + escaped(shots) + " would replace the trace " + escaped(trace_));
    if (trace_ && !trace().on() && !trace().open(trace_)) std::exit(2);
}

// A shots folder that cannot be used, or that another run holds, stops the
// run here: nothing has been drawn yet, and the pictures asked for would
// not come.
std::unique_ptr<Backend> Run::open_input() {
    shots_dir_ = env("BGI_SHOTS");
    if (shots_dir_) {
        const std::string dir = escaped(shots_dir_);
        std::string error;
        if (!can_write_into(shots_dir_, error)) stop("BGI_SHOTS: cannot write into " + dir + ": " + error);
        const Hold hold = hold_folder(shots_dir_, error);
        if (hold == Hold::InUse) stop("BGI_SHOTS: " + dir + " is in use by another run");
        if (hold == Hold::Failed) stop("BGI_SHOTS: cannot write into " + dir + ": " + error);
    }
    std::string error;
    if (script_) {
        const char* const script = script_;
        const char* const trace_path = trace_;
        auto backend = make_script_backend(
            script, [&](const ScriptCommand& c) { return shot_over_input(c, script, trace_path); }, error);
        if (!backend) stop(error);
        return backend;
    }
    const std::string name = program_name();
    auto backend = make_window_backend(name, error);
    if (!backend)
        stop(name + ": " + error + "; to run without a window, set BGI_SCRIPT to a script of mouse commands" +
             " (or use make run with DISPLAY unset, which plays the demo script)");
    return backend;
}

void Run::page_shown(const Page& p) {
    if (!shots_dir_) return;
    std::string path = shot_path(shots_dir_, ++shots_count_), error;
    if (!write_png(path, p, error) && !shots_failed_) {
        shots_failed_ = true;
        std::fprintf(stderr, "BGI_SHOTS: cannot write %s: %s\n", escaped(path).c_str(), error.c_str());
    }
}

void Run::shot(const std::string& path, const Page& p) {
    std::string error;
    if (!replaces_only_a_picture(path, error) || !write_png(path, p, error)) {
        std::fprintf(stderr, "BGI_SCRIPT: cannot write picture %s: %s\n", escaped(path).c_str(), error.c_str());
        shot_failed_ = true;
    }
}

// What a handler printed (bspline_edit's counts) and could not be written is
// a lost result: said once, at once, while errno holds why.
void Run::check_standard_output() {
    if (output_failed_ || !std::ferror(stdout)) return;
    const int failure = errno;
    output_failed_ = true;
    std::fprintf(stderr, "%s: cannot write the standard output: %s\n", program_name().c_str(),
                 std::strerror(failure));
}

// The key ends the program with status 2 instead of 1 when a picture or the
// trace could not be written during the run, so that the failure never
// looks like success.
void Run::end() {
    if (const std::string note = shots_dir_ ? leftovers_note(shots_dir_, shots_count_) : ""; !note.empty())
        std::fprintf(stderr, "BGI_SHOTS: %s\n", note.c_str());
    if (shots_failed_ || shot_failed_ || output_failed_ || trace().failed()) std::exit(2);
}

}  // namespace bgi
