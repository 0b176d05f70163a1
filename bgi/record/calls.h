// calls.h - drawing calls held as data, and drawn again through the rasterizer.
//
// A Call is one BGI call that changes a page or the drawing state, with its
// arguments as the program passed them. A polygon's corners are not in the
// call but in a pool of ints (x y pairs) beside the list, so that a list of
// calls allocates nothing per call once it has its size.
//
// apply() draws a call with the layer's own rules: colour words and palette
// numbers, EMPTY_FILL filling black, fillpoly's fill then outline, page
// numbers outside 0-3 ignored. Calls drawn again so give the very pages the
// program drew.
//
// The folder bgi/record/ holds the calls as data and what is read or written
// of them: calls drawn again (calls.h), the kept pass and its sites (pass.h,
// site.h), what each call of a pass wrote (writes.h), where two passes part
// (diff.h), the trace (trace.h), the script reader (script_reader.h, on the
// line rules of text_lines.h), the input messages (messages.h) and PNG
// pictures (png_writer.h). It uses the rasterizer (bgi/raster/) alone.
#pragma once

#include <cstdint>
#include <iterator>

#include "bgi/raster/colour.h"
#include "bgi/raster/page.h"

namespace bgi {

struct Call {
    enum Kind : std::uint8_t { ActivePage, VisualPage, Clear, Colour, FillStyle, Line, Rectangle, Polygon };
    Kind kind;
    // The arguments; a polygon: a[0] = its count as passed, a[1] = the offset
    // of its corners in the pool, a[2] = how many of them it draws (the count,
    // or the corners given when fewer; 0 for a count below 1).
    int a[4];
};

// Each kind's BGI name, its count of arguments in the trace (-1: fillpoly's
// count, then that many x y pairs) and whether it changes pixels, in the
// order of Call::Kind. The trace is written and read by this table, and the
// page's scripts get it in the site's rules.js (web/site_rules.mjs reads these
// lines).
struct CallName {
    const char* name;
    int args;
    bool drawing;
};
inline constexpr CallName kCallNames[] = {
    {"setactivepage", 1, false}, {"setvisualpage", 1, false}, {"clearviewport", 0, true},
    {"setcolor", 1, false},      {"setfillstyle", 2, false},  {"line", 4, true},
    {"rectangle", 4, true},      {"fillpoly", -1, true},
};
static_assert(std::size(kCallNames) == Call::Polygon + 1, "a name for every kind");

// The trace's other lines, which change neither a page nor the drawing
// state: any arguments.
inline constexpr const char* kQuietCalls[] = {"initwindow", "registermousehandler", "kbhit", "event"};

constexpr const char* call_name(Call::Kind k) { return kCallNames[k].name; }
// clearviewport, line, rectangle and fillpoly: the calls that change pixels.
constexpr bool is_drawing(Call::Kind k) { return kCallNames[k].drawing; }

// The drawing state between calls, as the program set it; the BGI defaults
// before any call: colour 15, solid fill in 15.
struct CallState {
    int active = 0, visual = 0;
    int colour = WHITE;
    int fill_pattern = SOLID_FILL, fill_colour = WHITE;
};

// The colour of lines and outlines in a state.
inline std::uint32_t line_rgb(const CallState& s) { return colour_rgb(s.colour); }
// The colour of fillpoly's interior: EMPTY_FILL fills black, every other
// pattern solid.
inline std::uint32_t fill_rgb(const CallState& s) {
    return s.fill_pattern == EMPTY_FILL ? 0u : colour_rgb(s.fill_colour);
}

// One call onto pages (kPageCount of them), updating state; a polygon's
// corners are corners[c.a[1]] on.
void apply(const Call& c, const int* corners, CallState& state, Page* pages);

// A drawing call (is_drawing) in state s onto a target of the rasterizer
// (bgi/raster/target.h): what apply() draws onto the active page. Built for
// PageTarget and CoverTarget.
template <class Target>
void draw_call(const Call& c, const int* corners, const CallState& s, Target& t);

}  // namespace bgi
