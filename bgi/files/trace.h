// trace.h - the call trace (BGI_TRACE): one line per call into the layer.
//
// Lines are whole when they reach the file: they are buffered, written at
// every flush(), when the buffer fills, at exit and on a caught terminating
// signal. A file that cannot be opened or written is reported once on
// stderr, naming its path; a failed write turns the trace off and is
// remembered (failed()), and a file it cut in the middle of a line is cut
// back to the line's start.
//
// The folder bgi/files/ holds the run's files: this trace, the PNG pictures
// (png_writer.h), the outputs held against the inputs (outputs.h), what a
// signal leaves (signals.h), and the line and word rules of the layer's
// readers (text_lines.h). It uses the pages (bgi/raster/) alone.
#pragma once

#include <initializer_list>

namespace bgi {

// The trace's line of a message delivered to the program: "event 513 10 20",
// "event key", "event close".
inline constexpr char kEventLine[] = "event";
// The most corners of one call that its line holds (under 50 kB).
constexpr int kMostTracedCorners = 2048;

class Trace {
public:
    // Opens path for writing, holds it (a regular file: flock, so that a
    // second run given the same one is refused) and truncates it. Reports,
    // stays off and returns false on failure.
    bool open(const char* path);
    bool on() const { return fd_ >= 0; }
    // Whether a write to the opened file failed.
    bool failed() const { return failed_; }
    // Writes "name a1 a2 ..." with the arguments as decimal integers.
    void call(const char* name, std::initializer_list<long long> args = {});
    // The same of count ints, then of listed more (a fillpoly's corners).
    void call(const char* name, const int* args, int count, const int* more = nullptr, int listed = 0);
    void flush();

private:
    void append(const char* s, unsigned n);
    void take_back_to_a_whole_line(const char* written);
    void fail();

    int fd_ = -1;
    const char* path_ = nullptr;
    bool failed_ = false;
};

// The one trace of the process. Constant-initialised (off), so it is usable
// from any static initialiser, and trace().on() is one load and compare.
extern Trace the_trace;
inline Trace& trace() { return the_trace; }

}  // namespace bgi
