// calls.h - the layer's calls, one entry each, and a call held as data.
//
// kCalls is the one table of the BGI calls: each entry gives the call's
// name, how many ints it takes, whether a list of corners follows them, what
// it does (nothing that a page keeps, picks a page, sets the drawing state,
// or draws), the colours it draws with, and how it does it. Everything that
// knows the calls reads this table: the BGI calls' trace lines
// (bgi/graphics.cpp), the kept pass (pass.h), what each call wrote
// (writes.h), where two passes part (diff.h), the trace read back, its tally
// and SDL's peer (bgi/replay/), the fuzzers' seeds, and the site's rules.js
// (web/site_rules.mjs reads the entries' first lines). A new call is its
// entry here, its BGI function in bgi/graphics.h, and its rasterizer.
//
// A Call is one call as the program made it. Its corners, when it takes
// them (fillpoly), are not in it but in a pool of ints (x y pairs) beside
// it: the program's own array while the call is carried out, the kept
// pass's pool, a trace's. So a list of calls allocates nothing per call once
// it has its size.
//
// The folder bgi/record/ holds the calls as data: this table, the kept pass
// and its sites (pass.h, site.h), what each call of a pass wrote (writes.h),
// where two passes part (diff.h) and the JSON the page reads of them
// (json.h). It uses the rasterizer (bgi/raster/) alone.
#pragma once

#include <cstdint>
#include <iterator>

#include "bgi/raster/colour.h"
#include "bgi/raster/page.h"
#include "bgi/raster/raster.h"
#include "bgi/raster/target.h"

namespace bgi {

struct Call {
    enum Kind : std::uint8_t {
        InitWindow, MouseHandler, Kbhit,
        ActivePage, VisualPage, Clear, Colour, FillStyle, Line, Rectangle, Polygon
    };
    Kind kind;
    int a[4] = {};          // its arguments as passed, as many as its entry takes
    int corners_at = 0;     // a call with corners: where they start in the pool, in ints
    int corner_count = 0;   // and how many of them it draws
};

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

// How many corners a call with corners draws: none for a count below 1,
// else the count, or the corners given when fewer (a trace that holds only
// the first ones).
constexpr int corners_drawn(long long count, long long given) {
    return static_cast<int>(count < 1 ? 0 : count < given ? count : given);
}

// What a call does.
enum class Does : std::uint8_t {
    Nothing,    // to the pages or the drawing state: the window, the handlers, the key test
    PicksPage,  // picks the page drawn on or the page shown
    SetsState,  // sets the colour or the fill
    Draws,      // changes pixels of the active page
};

// Which colours of the drawing state a drawing call draws with.
enum class Inks : std::uint8_t { None, Colour, ColourAndFill };

// How a drawing call draws, onto either target of the rasterizer
// (bgi/raster/target.h), from one generic lambda: the page's, which every
// pass draws through, and the covering one, which asks what each call wrote.
struct Drawing {
    void (*onto_page)(PageTarget&, const Call&, const int*, const CallState&) = nullptr;
    void (*onto_cover)(CoverTarget&, const Call&, const int*, const CallState&) = nullptr;

    constexpr Drawing() = default;
    template <class Draw>
    constexpr Drawing(Draw draw) : onto_page(draw), onto_cover(draw) {}

    void operator()(PageTarget& t, const Call& c, const int* pool, const CallState& s) const { onto_page(t, c, pool, s); }
    void operator()(CoverTarget& t, const Call& c, const int* pool, const CallState& s) const { onto_cover(t, c, pool, s); }
};

struct CallEntry {
    Call::Kind kind;
    const char* name;      // its BGI name, as the trace writes it
    int args;              // how many ints it takes (and the trace gives it)
    bool corners = false;  // then as many x y pairs as its first argument says
    Does does = Does::Nothing;
    Inks inks = Inks::None;  // Draws: the colours it draws with
    void (*set)(CallState& s, const Call& c) = nullptr;  // PicksPage, SetsState: how
    Drawing draw = {};                                   // Draws: how
};

// The calls, in the order of Call::Kind. A page number outside 0-3 leaves the
// active or visual page as it was; a fillpoly fills its interior, then draws
// its outline over it.
inline constexpr CallEntry kCalls[] = {
    {.kind = Call::InitWindow, .name = "initwindow", .args = 2, .does = Does::Nothing},
    {.kind = Call::MouseHandler, .name = "registermousehandler", .args = 1, .does = Does::Nothing},
    // Its argument in the trace: the value it returned.
    {.kind = Call::Kbhit, .name = "kbhit", .args = 1, .does = Does::Nothing},
    {.kind = Call::ActivePage, .name = "setactivepage", .args = 1, .does = Does::PicksPage,
     .set = [](CallState& s, const Call& c) {
         if (valid_page(c.a[0])) s.active = c.a[0];
     }},
    {.kind = Call::VisualPage, .name = "setvisualpage", .args = 1, .does = Does::PicksPage,
     .set = [](CallState& s, const Call& c) {
         if (valid_page(c.a[0])) s.visual = c.a[0];
     }},
    {.kind = Call::Clear, .name = "clearviewport", .args = 0, .does = Does::Draws,
     .draw = [](auto& t, const Call&, const int*, const CallState&) { t.span(0, kWidth * kHeight, 0u); }},
    {.kind = Call::Colour, .name = "setcolor", .args = 1, .does = Does::SetsState,
     .set = [](CallState& s, const Call& c) { s.colour = c.a[0]; }},
    {.kind = Call::FillStyle, .name = "setfillstyle", .args = 2, .does = Does::SetsState,
     .set = [](CallState& s, const Call& c) {
         s.fill_pattern = c.a[0];
         s.fill_colour = c.a[1];
     }},
    {.kind = Call::Line, .name = "line", .args = 4, .does = Does::Draws, .inks = Inks::Colour,
     .draw = [](auto& t, const Call& c, const int*, const CallState& s) {
         draw_line(t, c.a[0], c.a[1], c.a[2], c.a[3], line_rgb(s));
     }},
    {.kind = Call::Rectangle, .name = "rectangle", .args = 4, .does = Does::Draws, .inks = Inks::Colour,
     .draw = [](auto& t, const Call& c, const int*, const CallState& s) {
         draw_rectangle(t, c.a[0], c.a[1], c.a[2], c.a[3], line_rgb(s));
     }},
    {.kind = Call::Polygon, .name = "fillpoly", .args = 1, .corners = true, .does = Does::Draws,
     .inks = Inks::ColourAndFill,
     .draw = [](auto& t, const Call& c, const int* pool, const CallState& s) {
         const int n = c.corner_count;
         if (n < 1) return;
         const int* corners = pool + c.corners_at;
         fill_polygon(t, corners, n, fill_rgb(s));
         t.outline();
         draw_polygon(t, corners, n, line_rgb(s));
     }},
};

// Each entry where its kind says. (That each has the means of what it does,
// a set or a draw, the tests hold: a sanitizer's build cannot compare a
// function's address at compile time.)
constexpr bool entries_in_order() {
    for (int k = 0; k < static_cast<int>(std::size(kCalls)); ++k)
        if (kCalls[k].kind != k) return false;
    return true;
}
static_assert(entries_in_order(), "kCalls: each kind's entry in its place");

constexpr const CallEntry& entry(Call::Kind k) { return kCalls[k]; }
constexpr const char* call_name(Call::Kind k) { return kCalls[k].name; }
// Whether a call changes pixels.
constexpr bool is_drawing(Call::Kind k) { return kCalls[k].does == Does::Draws; }

// Call K with its arguments as the program passed them, their count held
// to its entry's.
template <Call::Kind K, class... Args>
constexpr Call make_call(Args... args) {
    static_assert(sizeof...(Args) == kCalls[K].args, "as many arguments as its entry takes");
    return Call{K, {static_cast<int>(args)...}};
}

// One call onto pages (kPageCount of them), updating state; its corners are
// pool[c.corners_at] on.
void apply(const Call& c, const int* pool, CallState& state, Page* pages);

// A drawing call in state s onto a target of the rasterizer: what apply()
// draws onto the active page.
template <class Target>
void draw_call(const Call& c, const int* pool, const CallState& s, Target& t) {
    if (const Drawing& draw = kCalls[c.kind].draw; draw.onto_page) draw(t, c, pool, s);
}

}  // namespace bgi
