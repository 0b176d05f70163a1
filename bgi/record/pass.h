// pass.h - the kept pass: the calls of the pass now shown, with their sites,
// so that it can be walked call by call.
//
// While keeping is on, the layer records each pass as it runs: from a
// setactivepage to the setvisualpage that shows its page, every state and
// drawing call with the Site that made it, the drawing state in force at its
// start, and the page as the pass found it: the active page's picture at the
// setactivepage, before the pass clears it (in the programs' frame, the
// picture shown two passes before). When a setvisualpage shows the pass's
// page, the pass becomes the kept pass; a setvisualpage of another page drops
// it, and a setactivepage starts a new one.
//
// Off by default in the native build, so that its passes cost what they did;
// the browser build turns it on, the tests with keep_passes(true). Each
// buffer keeps its capacity: once the largest pass has been seen, keeping
// allocates nothing. The found page is one copy of a page a pass.
//
// The pass before the kept one is kept too, so that the page can say what
// one pass changed: the latest pass shown before it that made other calls.
// A pass that makes the very drawing calls of the kept pass, in the same
// colours (the page-picking calls aside, which alternate between the two
// pages), replaces it and leaves the
// pass before as it was: such a pass draws the same page as the kept one on
// the page it clears, and the browser's program rests after one (the
// picture settled), so the pass before it would always say nothing. Three
// sets of buffers take turns, so this too allocates nothing once sized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bgi/record/calls.h"
#include "bgi/raster/page.h"
#include "bgi/record/site.h"
#include "bgi/record/writes.h"

namespace bgi {

struct KeptPass {
    std::vector<Call> calls;    // from its setactivepage on, in order
    std::vector<Site> sites;    // sites[i] made calls[i]
    std::vector<int> corners;   // the pool of its calls' corners, x y pairs
    std::vector<int> drawings;  // the index in calls of each drawing call
    CallState start;            // the state in force before its setactivepage
    Page found;                 // the active page as the pass found it
};

void keep_passes(bool on);
extern bool keeping;  // whether keep_passes is on: one load a call
inline bool keeping_passes() { return keeping; }

// The BGI calls hand each call here while keeping is on, before it is
// carried out: before is the drawing state then, pages the layer's pages,
// corners the program's own (a fillpoly's). A setactivepage starts a pass,
// a setvisualpage keeps or drops it.
void keep_call(const Call& c, const int* corners, Site at, const CallState& before, const Page* pages);

// The pass now shown; empty (no calls, a black found page) until one is kept.
const KeptPass& kept_pass();
// The pass before it (see above); empty until two passes have been kept.
const KeptPass& pass_before();
// Whether a and b make the same drawing calls, in order, with the same
// arguments and corners and the same colours in force where they draw with
// them (the page-picking calls aside, and how the colours came to be).
bool same_calls(const KeptPass& a, const KeptPass& b);
// N, its count of drawing calls.
int kept_drawing_count();
// The kept pass as a view, for what its calls wrote (writes.h); any pass.
PassView kept_view();
PassView view_of(const KeptPass& p);
// The found page with the pass's calls up to and including its k-th drawing
// call drawn on it (k clamped to 0..N): at 0 the found page, at N the page
// the pass showed. The same of any pass.
void draw_kept_prefix(int k, Page& out);
void draw_prefix(const KeptPass& p, int k, Page& out);
// The kept pass's drawing calls as a JSON array, one object each:
// {"name":"fillpoly","args":[4,...],"colour":15,"fill":[1,15],
//  "file":"surface/surface_render.cpp","line":57,"function":"fill_pass","helper":""}
// colour and fill as the program passed them, in force at the call. The
// same of any pass.
void kept_pass_json(std::string& out);
void pass_json(const KeptPass& p, std::string& out);

// A pass as words, to hand it to another program's layer (the page's
// comparison of an edited program with the shipped one, each in its worker):
// its counts of calls and corners, the state in force at its start, each
// call (kind, four arguments, where its corners start, how many), the
// corners, and the found page's pixels. Sites are left out: they are the
// program's own strings. out keeps its capacity.
void pass_words(const KeptPass& p, std::vector<std::int32_t>& out);
// A pass read back from n words into out (its sites empty); false, with
// out emptied, when the words are not one pass as pass_words writes it (the
// counts past its end, a kind or a page that is none, corners outside the
// pool).
bool read_pass_words(const std::int32_t* words, std::size_t n, KeptPass& out);

}  // namespace bgi
