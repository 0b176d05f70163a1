// What each call of a pass wrote: the history of a pixel where writes
// overlap agrees with the pictures of the steps of a real program's traced
// pass; the kept pass and the trace give the same history; fillpoly's two
// parts are one write; the overdraw and one call's pixels count each pixel
// once a call.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/raster/page.h"
#include "bgi/record/pass.h"
#include "bgi/files/trace.h"
#include "bgi/record/writes.h"
#include "bgi/replay/recording.h"
#include "tests/support/run.h"

namespace {

using bgi::Call;
using bgi::Page;
using bgi::Write;
namespace replay = bgi::replay;

std::string hex(std::uint32_t rgb) {
    char text[8];
    bgi::put_hex_colour(rgb, text);
    return text;
}

// The history in words: "1 clearviewport #000000, 4 fillpoly/outline
// #00ff00, ..." (k, the call, its part, the colour it left).
std::string words(const replay::Recording& r, std::size_t begin, const bgi::PixelHistory& h) {
    std::string out;
    for (const Write& w : h.writes) {
        if (!out.empty()) out += ", ";
        out += std::to_string(w.call) + " " + call_name(r.calls[begin + w.index].kind);
        if (w.part == Write::Fill) out += "/fill";
        if (w.part == Write::Outline) out += "/outline";
        out += " " + hex(w.after);
    }
    return out;
}

// Pixels where writes overlap, in the last pass of a real run; each history
// written out by hand from the program's calls and its colours.
TEST(Writes, HistoriesWhereWritesOverlapAgreeWithEveryStepsPicture) {
    const char* const fill_on = "down 57 15\nup 57 15\npass 2\nshot end.png\n";
    const char* const at_rest = "pass 2\nshot end.png\n";
    // Dragged 300 to the left: the rectangle 100..400, behind the
    // quadrilateral left of 350 and in front of it right of there.
    const char* const behind = "pass\ndown 600 300\nmove 300 300\nup 300 300\npass 2\nshot end.png\n";
    // Four points: the curve's middle, (400, 300), lies on the control
    // polygon's second side.
    const char* const four_points =
        "pass\ndown 100 500\nup 100 500\ndown 300 100\nup 300 100\ndown 500 500\nup 500 500\n"
        "down 700 100\nup 700 100\npass 2\nshot end.png\n";
    const struct {
        const char* name;
        const char* program;
        const char* script;
        int x, y;
        const char* history;
    } cases[] = {
        // Two quads of each fill pass share the pixel on their common side,
        // each writing it with its outline in its own shade; then two white
        // edges cross it, the second over the first's own colour (a write
        // all the same).
        {"edges over fills", "surface_view", fill_on, 551, 200,
         "1 clearviewport #000000, 792 fillpoly/outline #a3a3c8, 793 fillpoly/outline #a9a9c8, "
         "1723 fillpoly/outline #d0d0ff, 1724 fillpoly/outline #d8d8ff, 3445 line #ffffff, 6514 line #ffffff"},
        {"a fill over a fill", "surface_view", fill_on, 400, 300,
         "1 clearviewport #000000, 11 line #2f4f4f, 633 fillpoly/fill #8b8bc8, 1858 fillpoly/fill #b1b1ff"},
        {"the rectangle in front", "drag_overlap", at_rest, 450, 300,
         "1 clearviewport #000000, 2 fillpoly/fill #00ff00, 3 fillpoly/fill #0000ff, 4 fillpoly/fill #00ff00"},
        {"the rectangle's outline in front", "drag_overlap", at_rest, 400, 300,
         "1 clearviewport #000000, 2 fillpoly/outline #00ff00, 3 fillpoly/fill #0000ff, "
         "4 fillpoly/outline #00ff00"},
        {"the rectangle behind", "drag_overlap", behind, 300, 300,
         "1 clearviewport #000000, 2 fillpoly/fill #00ff00, 3 fillpoly/fill #0000ff"},
        {"the rectangle's front part", "drag_overlap", behind, 380, 300,
         "1 clearviewport #000000, 2 fillpoly/fill #00ff00, 3 fillpoly/fill #0000ff, 4 fillpoly/fill #00ff00"},
        {"the B-spline over its control polygon", "bspline_edit", four_points, 400, 300,
         "1 clearviewport #000000, 10 line #2f4f4f, 62 line #f08080"},
        {"a pixel only the clear wrote", "bspline_edit", four_points, 399, 300, "1 clearviewport #000000"},
    };
    static Page pages[bgi::kPageCount];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = run_program(c.program, c.script);
        ASSERT_EQ(run.status, 1) << run.err;
        replay::Recording r;
        std::string error;
        ASSERT_TRUE(replay::read_trace_file(run.dir + "/trace", r, error)) << error;
        ASSERT_FALSE(r.shows.empty());

        std::size_t begin, end;
        replay::kept_part(r, r.shows.size(), begin, end);
        replay::State s;
        for (Page& p : pages) bgi::clear_page(p);
        replay::replay(r, 0, begin, s, pages, [](const Page&) {});
        const bgi::PassView view = replay::pass_view(r, begin, end, s, pages);
        bgi::PixelHistory h;
        ASSERT_TRUE(bgi::pixel_history(view, c.x, c.y, h));
        EXPECT_EQ(words(r, begin, h), c.history);

        // The steps drawn call by call on their own: every k that changed
        // the pixel is an entry, and each entry left the step's colour.
        const int page_drawn = r.calls[begin].a[0];
        EXPECT_EQ(h.found, pages[page_drawn].px[c.y][c.x]);
        std::size_t entry = 0;
        int k = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t before = pages[page_drawn].px[c.y][c.x];
            replay::apply(r, r.calls[i], s, pages);
            if (!bgi::is_drawing(r.calls[i].kind)) continue;
            ++k;
            const std::uint32_t after = pages[page_drawn].px[c.y][c.x];
            const bool listed = entry < h.writes.size() && h.writes[entry].call == k;
            if (before != after) {
                EXPECT_TRUE(listed) << "call " << k << " changed the pixel";
            }
            if (!listed) continue;
            EXPECT_EQ(h.writes[entry].before, before) << "call " << k;
            EXPECT_EQ(h.writes[entry].after, after) << "call " << k;
            ++entry;
        }
        EXPECT_EQ(entry, h.writes.size());
        EXPECT_EQ(k, bgi::drawing_count(view));

        // The last write left the picture the program showed.
        const Picture shown = run.picture("end.png");
        ASSERT_EQ(shown.width, bgi::kWidth);
        EXPECT_EQ(h.writes.empty() ? h.found : h.writes.back().after, shown.at(c.x, c.y));

        // As many calls wrote it as the history lists; each listed call's
        // pixels hold it, the calls either side of a listed one only when
        // they are listed too.
        const std::size_t at = std::size_t(c.y) * bgi::kWidth + c.x;
        EXPECT_EQ(bgi::overdraw(view).counts[at], h.writes.size());
        // The overdraw of the first k calls counts the writes up to k alone:
        // one less just before each listed call than at it.
        for (std::size_t j = 0; j < h.writes.size(); ++j) {
            SCOPED_TRACE("up to call " + std::to_string(h.writes[j].call));
            EXPECT_EQ(bgi::overdraw(view, h.writes[j].call - 1).counts[at], j);
            EXPECT_EQ(bgi::overdraw(view, h.writes[j].call).counts[at], j + 1);
        }
        for (const Write& w : h.writes)
            for (int near : {w.call - 1, w.call, w.call + 1}) {
                if (near < 1 || near > k) continue;
                bool listed = false;
                for (const Write& other : h.writes) listed = listed || other.call == near;
                EXPECT_EQ(bgi::call_pixels(view, near).marks[at] != 0, listed) << "call " << near;
            }
    }
}

// In this process with the trace on: the kept pass and the same pass read
// back from the trace give the same history, entry for entry. Before
// keeping is asked for, a native run keeps nothing, and the kept pass's
// history is empty.
TEST(Writes, TheKeptPassAndItsTraceGiveTheSameHistory) {
    bgi::keep_passes(false);
    setactivepage(1), clearviewport(), line(0, 0, 799, 599), setvisualpage(1);
    EXPECT_EQ(bgi::kept_drawing_count(), 0);
    bgi::PixelHistory h;
    ASSERT_TRUE(bgi::pixel_history(bgi::kept_view(), 10, 10, h));
    EXPECT_TRUE(h.writes.empty());

    const std::string path = make_temp_dir() + "/trace";
    ASSERT_TRUE(bgi::trace().open(path.c_str()));
    bgi::keep_passes(true);
    int quad[] = {5, 5, 60, 8, 55, 50, 3, 40}, tri[] = {20, 20, 40, 20, 30, 45};
    setactivepage(0), clearviewport();
    setcolor(RED), setfillstyle(SOLID_FILL, BLUE), fillpoly(4, quad);
    setcolor(YELLOW), line(0, 20, 70, 20), rectangle(10, 10, 30, 30);
    setfillstyle(EMPTY_FILL, GREEN), fillpoly(3, tri);
    setcolor(COLOR(1, 2, 3)), line(30, 0, 30, 60);
    setvisualpage(0);
    bgi::trace().flush();
    bgi::keep_passes(false);

    replay::Recording r;
    std::string error;
    ASSERT_TRUE(replay::read_trace_file(path, r, error)) << error;
    std::size_t begin, end;
    replay::kept_part(r, r.shows.size(), begin, end);
    replay::State s;
    static Page pages[bgi::kPageCount];
    replay::replay(r, 0, begin, s, pages, [](const Page&) {});
    const bgi::PassView traced = replay::pass_view(r, begin, end, s, pages);
    EXPECT_EQ(bgi::drawing_count(traced), bgi::kept_drawing_count());

    bgi::PixelHistory from_trace;
    for (const auto& [x, y] : {std::pair{30, 20}, {10, 10}, {20, 20}, {30, 30}, {5, 5}, {100, 100}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        ASSERT_TRUE(bgi::pixel_history(bgi::kept_view(), x, y, h));
        ASSERT_TRUE(bgi::pixel_history(traced, x, y, from_trace));
        EXPECT_EQ(h.found, from_trace.found);
        ASSERT_EQ(h.writes.size(), from_trace.writes.size());
        for (std::size_t j = 0; j < h.writes.size(); ++j) {
            const Write &a = h.writes[j], &b = from_trace.writes[j];
            EXPECT_EQ(a.call, b.call);
            EXPECT_EQ(a.part, b.part);
            EXPECT_EQ(a.before, b.before);
            EXPECT_EQ(a.after, b.after);
            EXPECT_EQ(bgi::kept_pass().calls[a.index].kind, r.calls[begin + b.index].kind);
        }
    }
    // (30, 20): the clear, the quad's fill, the line, the rectangle's right
    // side, the triangle's top side over its black fill, the last line.
    ASSERT_TRUE(bgi::pixel_history(bgi::kept_view(), 30, 20, h));
    std::string seen;
    for (const Write& w : h.writes) seen += std::to_string(w.call) + ":" + hex(w.after) + " ";
    EXPECT_EQ(seen, "1:#000000 2:#0000ff 3:#ffff00 4:#ffff00 5:#ffff00 6:#010203 ");
}

// A small pass as calls, no clear in it: each call's pixels counted once
// however many of its parts or sides write them; a pixel no call wrote has
// no history and a count of 0; a pixel off the page is refused.
TEST(Writes, EachCallCountsAPixelOnceAndFillpolyIsOneWrite) {
    static Page found;
    bgi::clear_page(found);
    found.px[0][0] = 0x123456;
    const int corners[] = {10, 10, 20, 10, 20, 20, 10, 20};
    const Call calls[] = {
        {Call::ActivePage, {0}},
        {Call::Line, {0, 0, 9, 0}},          // 10 pixels, over the found one at (0, 0)
        {Call::Rectangle, {0, 0, 4, 4}},     // 16: its corners shared by two sides
        {Call::Colour, {GREEN}},
        {Call::FillStyle, {SOLID_FILL, GREEN}},
        {Call::Polygon, {4}, 0, 4},          // 11 x 11: the fill's 10 x 10 and its outline round it
        {Call::Line, {-50, -50, -10, -10}},  // off the page: nothing
    };
    const bgi::PassView view{calls, std::size(calls), corners, bgi::CallState{}, &found};
    ASSERT_EQ(bgi::drawing_count(view), 4);

    const struct {
        int k;
        long long pixels;
    } sizes[] = {{1, 10}, {2, 16}, {3, 121}, {4, 0}, {0, 10}, {9, 0}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(bgi::call_pixels(view, c.k).count, c.pixels);
    }
    const bgi::Overdraw o = bgi::overdraw(view);
    EXPECT_EQ(o.writes, 10 + 16 + 121);
    EXPECT_EQ(o.most, 2u);
    const std::vector<std::uint32_t> counts(o.counts, o.counts + std::size_t(bgi::kWidth) * bgi::kHeight);
    // The first k calls alone, k clamped to the pass (asked after the copy:
    // the counts' buffer is shared); (0, 0) is written by the first two.
    const struct {
        int k;
        long long writes;
        std::uint32_t most, at_origin;
    } firsts[] = {{0, 0, 0, 0}, {1, 10, 1, 1}, {2, 26, 2, 2}, {3, 147, 2, 2}, {4, 147, 2, 2}, {9, 147, 2, 2}, {-5, 0, 0, 0}};
    for (const auto& c : firsts) {
        SCOPED_TRACE("the first " + std::to_string(c.k));
        const bgi::Overdraw first = bgi::overdraw(view, c.k);
        EXPECT_EQ(first.writes, c.writes);
        EXPECT_EQ(first.most, c.most);
        EXPECT_EQ(first.counts[0], c.at_origin);
    }

    const struct {
        int x, y;
        const char* history;  // k, part, before -> after
    } pixels[] = {
        {0, 0, "1 whole #123456 -> #ffffff, 2 whole #ffffff -> #ffffff"},
        {15, 15, "3 fill #000000 -> #00ff00"},
        {10, 15, "3 outline #000000 -> #00ff00"},  // fill and outline: one write
        {20, 20, "3 outline #000000 -> #00ff00"},  // the outline alone
        {21, 21, ""},
        {799, 599, ""},
    };
    bgi::PixelHistory h;
    for (const auto& c : pixels) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ASSERT_TRUE(bgi::pixel_history(view, c.x, c.y, h));
        std::string seen;
        for (const Write& w : h.writes) {
            static constexpr const char* kPart[] = {"whole", "fill", "outline"};
            if (!seen.empty()) seen += ", ";
            seen += std::to_string(w.call) + " " + kPart[w.part] + " " + hex(w.before) + " -> " + hex(w.after);
        }
        EXPECT_EQ(seen, c.history);
        EXPECT_EQ(counts[std::size_t(c.y) * bgi::kWidth + c.x], h.writes.size());
    }
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {800, 0}, {0, 600}}) {
        h.x = 7;
        EXPECT_FALSE(bgi::pixel_history(view, x, y, h));
        EXPECT_EQ(h.x, 7);
    }
    std::string json;
    ASSERT_TRUE(bgi::pixel_history(view, 10, 15, h));
    bgi::pixel_history_json(h, json);
    EXPECT_EQ(json,
              "{\"x\":10,\"y\":15,\"found\":\"#000000\",\"writes\":[{\"call\":3,\"before\":\"#000000\","
              "\"after\":\"#00ff00\",\"part\":\"outline\"}]}");
}

// The mark of one call: its pixels tinted, the unwritten pixels of the eight
// around them the outline, the rest clear; a call at the page's left edge
// marks nothing at the end of the row above or below it (no wrap).
TEST(Writes, TheMarkTintsTheCallsPixelsAndOutlinesThem) {
    static Page found;
    bgi::clear_page(found);
    const Call calls[] = {
        {Call::Line, {2, 2, 5, 2}},
        {Call::Line, {0, 6, 0, 7}},
    };
    const bgi::PassView view{calls, std::size(calls), nullptr, bgi::CallState{}, &found};
    static std::vector<std::uint32_t> mark(std::size_t(bgi::kWidth) * bgi::kHeight);
    auto rows = [&](int x0, int y0, int w, int h) {
        std::vector<std::string> out;
        for (int y = y0; y < y0 + h; ++y) {
            std::string row;
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint32_t word = mark[std::size_t(y) * bgi::kWidth + x];
                row += word == bgi::kMarkTint ? '#' : word == bgi::kMarkOutline ? 'o' : word == 0 ? '.' : '?';
            }
            out.push_back(row);
        }
        return out;
    };

    bgi::mark_picture(bgi::call_pixels(view, 1), mark.data());
    EXPECT_EQ(rows(0, 0, 8, 5), (std::vector<std::string>{
                                    "........",
                                    ".oooooo.",
                                    ".o####o.",
                                    ".oooooo.",
                                    "........",
                                }));
    EXPECT_EQ(rows(0, 5, 3, 4), (std::vector<std::string>{"...", "...", "...", "..."}));

    bgi::mark_picture(bgi::call_pixels(view, 2), mark.data());
    EXPECT_EQ(rows(0, 5, 3, 4), (std::vector<std::string>{"oo.", "#o.", "#o.", "oo."}));
    EXPECT_EQ(rows(bgi::kWidth - 3, 4, 3, 6), (std::vector<std::string>{"...", "...", "...", "...", "...", "..."}));
    EXPECT_EQ(rows(0, 0, 8, 5)[2], "........");
}

// Each entry of the calls' table has the means of what it says it does: a
// call that draws has its drawing and sets nothing, one that picks a page
// or sets the state has its setting and draws nothing, the others neither.
TEST(CallTable, EachEntryHasTheMeansOfWhatItDoes) {
    for (const bgi::CallEntry& e : bgi::kCalls) {
        SCOPED_TRACE(e.name);
        const bool sets = e.does == bgi::Does::PicksPage || e.does == bgi::Does::SetsState;
        EXPECT_EQ(e.set != nullptr, sets);
        EXPECT_EQ(e.draw.onto_page != nullptr, e.does == bgi::Does::Draws);
        EXPECT_EQ(e.draw.onto_cover != nullptr, e.does == bgi::Does::Draws);
        EXPECT_EQ(e.inks != bgi::Inks::None, e.does == bgi::Does::Draws && e.kind != Call::Clear);
    }
}

}  // namespace
