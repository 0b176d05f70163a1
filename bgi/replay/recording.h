// recording.h - a BGI_TRACE file read back as drawing calls, and their replay.
//
// A recording keeps the calls that change a page or the drawing state, in
// trace order; input lines (event, kbhit) and set-up calls (initwindow,
// registermousehandler) are dropped. Pass n (1-based) is what led to the
// n-th shown page: the calls after the (n-1)-th setvisualpage up to and
// including the n-th, the numbering of BGI_SHOTS.
//
// Replaying goes through the layer's own rasterizer with the layer's rules
// (colour words, the fill pattern, fillpoly's fill then outline, page numbers
// outside 0-3 ignored), so a replayed page equals the page the run showed.
//
// The folder bgi/replay/ is the bgi-replay tool and the library it shares
// with the benchmarks; it stands on top of the layer and uses its records
// and rasterizer.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "bgi/raster/page.h"
#include "bgi/record/calls.h"
#include "bgi/files/text_lines.h"
#include "bgi/record/writes.h"

namespace bgi::replay {

using bgi::Call;

struct Recording {
    std::vector<Call> calls;
    std::vector<int> corners;         // the pool of the calls' corners, x y pairs
    std::vector<std::size_t> shows;   // index in calls of every setvisualpage
    long long truncated_polygons = 0; // traced with fewer corners than their count
    std::vector<long long> lines;     // the trace line of each call
    long long cut = 0;                // the number of a last line with no line end (a cut trace, not read), or 0
};

// Reads a trace's lines, up to its last whole one; false with error
// "NAME:LINE: reason" on a line it cannot read, or "cannot read NAME: reason" when the reading fails (a read
// error, a line past kLongestLine, the memory used up). Every count is
// checked against its bound before it is used.
bool read_trace(LineReader& in, const std::string& name, Recording& out, std::string& error);
// The same for the file at path (a directory is a read error).
bool read_trace_file(const std::string& path, Recording& out, std::string& error);

// The drawing state between calls: what a replay starts a pass from.
using State = CallState;

// Replays calls [begin, end) of r onto pages, updating state. shown(n) runs
// after every setvisualpage with the page then shown.
template <class Shown>
void replay(const Recording& r, std::size_t begin, std::size_t end, State& state, Page* pages, Shown shown);

// One call, the core of replay().
inline void apply(const Recording& r, const Call& c, State& state, Page* pages) {
    bgi::apply(c, r.corners.data(), state, pages);
}

template <class Shown>
void replay(const Recording& r, std::size_t begin, std::size_t end, State& state, Page* pages, Shown shown) {
    for (std::size_t i = begin; i < end; ++i) {
        apply(r, r.calls[i], state, pages);
        if (r.calls[i].kind == Call::VisualPage) shown(pages[state.visual]);
    }
}

// Pass n (from 1) as the page keeps it: from its last setactivepage (its
// first call when it has none) up to its setvisualpage; begin, its first
// call, and end, the setvisualpage, into the arguments.
void kept_part(const Recording& r, std::size_t n, std::size_t& begin, std::size_t& end);
// The page that the pass from begin draws on, s the state in force before
// it: the one its setactivepage makes active.
int drawing_page(const Recording& r, std::size_t begin, const State& s);
// The page that the setvisualpage at end shows, s the state in force before
// its pass. Not the drawing page when a pass draws on one page and shows
// another.
int shown_page(const Recording& r, std::size_t end, const State& s);
// Calls [begin, end) of r as a pass drawn on one page (bgi/record/writes.h),
// s the state in force before them and pages as they are then: the page
// found is the drawing page.
PassView pass_view(const Recording& r, std::size_t begin, std::size_t end, const State& s, const Page* pages);

// How many calls of each kind [begin, end) holds, for the report.
struct Tally {
    long long counts[std::size(kCalls)] = {};
};
Tally tally(const Recording& r, std::size_t begin, std::size_t end);

}  // namespace bgi::replay
