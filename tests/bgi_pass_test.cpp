// The kept pass: a prefix drawn again equals the same calls cut there and
// drawn live, at the pass's end the page it showed; its JSON; a pass shown on
// another page is dropped; once the largest pass has been seen, keeping
// allocates nothing, nor does asking what its calls wrote once asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/raster/page.h"
#include "bgi/record/pass.h"
#include "bgi/files/trace.h"
#include "bgi/replay/recording.h"
#include "common/drawing.h"
#include "common/surface_controls.h"
#include "surface/surface_mesh.h"
#include "surface/surface_render.h"
#include "tests/support/run.h"
#include "tests/support/sites.h"

// Every allocation of the process, counted.
namespace {
long long allocations = 0;
}
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using bgi::Call;
using bgi::Page;

// "" when a and b are equal, else the first pixel that differs.
std::string difference(const Page& expected, const Page& actual) {
    for (int y = 0; y < bgi::kHeight; ++y)
        for (int x = 0; x < bgi::kWidth; ++x)
            if (expected.px[y][x] != actual.px[y][x]) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): expected %06X, got %06X", x, y, expected.px[y][x],
                              actual.px[y][x]);
                return text;
            }
    return "";
}

// A small pass that leans on the state rules: a colour carried in from
// before the pass, a line before the clear (over the found page), an empty
// fill (black) with a coloured outline, an RGB fill word, a rectangle, a
// polygon of no corners, a clipped line. cut >= 0 stops it after that many
// drawing calls.
void small_pass(int cut) {
    int drawn = 0;
    auto draw = [&](auto call) {
        if (cut >= 0 && drawn >= cut) return;
        call();
        ++drawn;
    };
    int square[] = {100, 100, 300, 120, 280, 300, 90, 280};
    int none[] = {0, 0};
    draw([] { line(0, 0, 799, 599); });
    setfillstyle(EMPTY_FILL, RED);
    draw([&] { fillpoly(4, square); });
    draw([] { clearviewport(); });
    setcolor(GREEN);
    Renk(COLOR(10, 200, 30));
    draw([&] { fillpoly(4, square); });
    setcolor(LIGHTRED);
    draw([] { rectangle(50, 60, 400, 500); });
    draw([&] { fillpoly(0, none); });
    draw([] { line(-100, 300, 900, 310); });
}
constexpr int kSmallPassDrawings = 7;

// The page before the pass: something on it, so that step 0 shows it.
void first_pass() {
    setactivepage(1);
    clearviewport();
    Renk(BLUE);
    int tri[] = {10, 10, 700, 40, 200, 580};
    fillpoly(3, tri);
    setvisualpage(1);
    setcolor(YELLOW);  // carried into the next pass
}

// Prefix k of the kept small pass against the small pass cut after k drawing
// calls, drawn live by the BGI calls on the same page from the same start.
TEST(KeptPass, EachPrefixEqualsThePassCutThereDrawnLive) {
    bgi::keep_passes(true);
    first_pass();
    const Page before = bgi::drawn_page(1);
    setactivepage(1);
    small_pass(-1);
    setvisualpage(1);
    const Page shown = bgi::drawn_page(1);
    ASSERT_EQ(bgi::kept_drawing_count(), kSmallPassDrawings);

    static Page step, live;
    for (int k = 0; k <= kSmallPassDrawings; ++k) {
        SCOPED_TRACE(k);
        // The same start: the page as found, yellow lines, solid blue fill.
        bgi::keep_passes(false);
        bgi::drawn_page(2) = before;
        setcolor(YELLOW);
        Renk(BLUE);
        setcolor(YELLOW);
        setactivepage(2);
        small_pass(k);
        live = bgi::drawn_page(2);
        bgi::keep_passes(true);
        bgi::draw_kept_prefix(k, step);
        EXPECT_EQ(difference(live, step), "");
    }
    bgi::draw_kept_prefix(kSmallPassDrawings, step);
    EXPECT_EQ(difference(shown, step), "");
    // Out of range: the found page below, the whole pass above.
    bgi::draw_kept_prefix(-3, step);
    EXPECT_EQ(difference(before, step), "");
    bgi::draw_kept_prefix(kSmallPassDrawings + 5, step);
    EXPECT_EQ(difference(shown, step), "");
}

// A trace's calls made again through the BGI calls.
void play(const bgi::replay::Recording& r) {
    for (const Call& c : r.calls) {
        const int* a = c.a;
        switch (c.kind) {
            case Call::ActivePage: setactivepage(a[0]); break;
            case Call::VisualPage: setvisualpage(a[0]); break;
            case Call::Clear: clearviewport(); break;
            case Call::Colour: setcolor(a[0]); break;
            case Call::FillStyle: setfillstyle(a[0], a[1]); break;
            case Call::Line: line(a[0], a[1], a[2], a[3]); break;
            case Call::Rectangle: rectangle(a[0], a[1], a[2], a[3]); break;
            case Call::Polygon: fillpoly(c.corner_count, const_cast<int*>(r.corners.data()) + c.corners_at); break;
            default: break;  // a recording holds no other calls
        }
    }
}

// A pass with no drawing call, which only a trace holds (the programs always
// clear): at every k, in range or not, its prefix is the page it found, and
// it has no call to list or to mark.
TEST(KeptPass, APassWithNoDrawingCallIsThePageItFound) {
    bgi::LineReader in("setactivepage 1\nsetcolor 4\nsetfillstyle 1 2\nsetvisualpage 1\n");
    bgi::replay::Recording r;
    std::string error;
    ASSERT_TRUE(bgi::replay::read_trace(in, "t", r, error)) << error;
    bgi::keep_passes(true);
    first_pass();
    const Page found = bgi::drawn_page(1);
    play(r);
    ASSERT_EQ(bgi::kept_pass().calls.size(), 3u);
    ASSERT_EQ(bgi::kept_drawing_count(), 0);
    static Page step;
    for (int k : {-1, 0, 1, 5}) {
        SCOPED_TRACE(k);
        bgi::draw_kept_prefix(k, step);
        EXPECT_EQ(difference(found, step), "");
    }
    std::string json;
    bgi::kept_pass_json(json);
    EXPECT_EQ(json, "[]");
    EXPECT_EQ(bgi::call_pixels(bgi::kept_view(), 1).count, 0);
}

// The drawing calls only, each with the colour and fill as passed and in
// force, and where it was made.
TEST(KeptPass, JsonListsTheDrawingCallsWithStateAndSite) {
    bgi::keep_passes(true);
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, WHITE);
    const int line_at = __LINE__ + 1;
    setactivepage(0), clearviewport(), setcolor(COLOR(1, 2, 3)), line(1, 2, 3, 4);
    int tri[] = {5, 6, 7, 8, 9, 10};
    const int dogru_at = __LINE__ + 1;
    RENK(RED), dogru(10, 20, 30, 40), fillpoly(3, tri), setfillstyle(EMPTY_FILL, 4), dikdortgen(1, 599, 2, 598);
    setvisualpage(0);

    std::string json;
    bgi::kept_pass_json(json);
    const std::string file = "\"file\":\"tests/bgi_pass_test.cpp\",\"line\":";
    const std::string l = std::to_string(line_at), d = std::to_string(dogru_at);
    const std::string fn = ",\"function\":\"TestBody\"";
    EXPECT_EQ(json,
              "[{\"name\":\"clearviewport\",\"args\":[],\"colour\":15,\"fill\":[1,15]," + file + l + fn +
                  ",\"helper\":\"\"},"
                  "{\"name\":\"line\",\"args\":[1,2,3,4],\"colour\":67305985,\"fill\":[1,15]," + file + l + fn +
                  ",\"helper\":\"\"},"
                  "{\"name\":\"line\",\"args\":[10,580,30,560],\"colour\":4,\"fill\":[1,4]," + file + d + fn +
                  ",\"helper\":\"dogru\"},"
                  "{\"name\":\"fillpoly\",\"args\":[3,5,6,7,8,9,10],\"colour\":4,\"fill\":[1,4]," + file + d + fn +
                  ",\"helper\":\"\"},"
                  "{\"name\":\"rectangle\",\"args\":[1,1,2,2],\"colour\":4,\"fill\":[0,4]," + file + d + fn +
                  ",\"helper\":\"dikdortgen\"}]");
}

// A pass shown on a page other than its own is not the one shown: the pass
// kept before stays. Calls outside a pass are not kept.
TEST(KeptPass, APassShownElsewhereIsDropped) {
    bgi::keep_passes(true);
    setactivepage(1);
    line(0, 0, 10, 10);
    setvisualpage(1);
    ASSERT_EQ(bgi::kept_drawing_count(), 1);
    line(5, 5, 6, 6);
    setactivepage(0);
    clearviewport();
    rectangle(1, 1, 5, 5);
    setvisualpage(1);
    EXPECT_EQ(bgi::kept_drawing_count(), 1);
    EXPECT_EQ(bgi::kept_pass().calls.back().kind, Call::Line);
}

// After three passes of a scene (the first starts from another test's
// colours, so the buffers of the pass drawn, the pass kept and the pass
// before it all have their size), further passes of it allocate nothing.
TEST(KeptPass, NoAllocationOncePassesHaveTheirSize) {
    SurfaceMesh mesh;
    boya = true;
    auto pass = [&] { keep_one_pass([&] { SahneCiz(mesh); }); };
    pass();
    pass();
    pass();
    const long long before = allocations;
    for (int i = 0; i < 4; ++i) pass();
    EXPECT_EQ(allocations, before);
    // Asking what its calls wrote makes its buffers once, then no more.
    bgi::PixelHistory h;
    auto ask = [&] {
        bgi::pixel_history(bgi::kept_view(), 551, 200, h);
        bgi::overdraw(bgi::kept_view());
        bgi::call_pixels(bgi::kept_view(), 1858);
    };
    ask();
    const long long asked = allocations;
    ask();
    pass();
    ask();
    EXPECT_EQ(allocations, asked);
    boya = false;
}

// The pass before the kept one is the latest that made other calls: a pass
// of the very drawing calls in the same colours (on the other page, as the
// programs alternate, or from another colour that it sets before drawing)
// leaves it; one with a call, a corner or a colour drawn with changed moves
// it on.
TEST(KeptPass, ThePassBeforeIsTheLatestThatMadeOtherCalls) {
    bgi::keep_passes(true);
    int tri[] = {10, 10, 200, 40, 60, 300};
    // lead: the colour in force before the pass; set: the colour it sets
    // before its fillpoly, or -1 for none.
    auto pass = [&](int page, int x, int corner, int lead, int set) {
        setcolor(lead);
        setactivepage(page);
        clearviewport();
        line(x, 0, x, 99);
        tri[2] = corner;
        if (set >= 0) setcolor(set);
        fillpoly(3, tri);
        setvisualpage(page);
    };
    // The x of a pass's line, -1 for none.
    auto line_x = [](const bgi::KeptPass& p) {
        for (const Call& c : p.calls)
            if (c.kind == Call::Line) return c.a[0];
        return -1;
    };
    struct Case {
        int page, x, corner, lead, set;
        int kept_x, before_x;  // before_x -2: whatever came before
        int before_lead;       // the colour in force before the pass before, -1 unchecked
    };
    const Case cases[] = {
        {1, 3, 200, WHITE, -1, 3, -2, -1},
        {0, 5, 200, WHITE, -1, 5, 3, WHITE},
        {1, 5, 200, WHITE, -1, 5, 3, WHITE},   // the same calls on the other page
        {0, 7, 200, WHITE, -1, 7, 5, WHITE},   // a line moved
        {1, 7, 200, WHITE, -1, 7, 5, WHITE},   // the same again: the picture has settled
        {0, 7, 210, WHITE, -1, 7, 7, WHITE},   // a corner moved
        {1, 7, 210, RED, -1, 7, 7, WHITE},     // the colour the line is drawn with
        {0, 7, 210, RED, RED, 7, 7, WHITE},    // the same colours, one set again
        {1, 7, 210, GREEN, RED, 7, 7, RED},    // the line's colour again
        {0, 7, 210, BLUE, GREEN, 7, 7, GREEN}, // both colours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        pass(c.page, c.x, c.corner, c.lead, c.set);
        EXPECT_EQ(line_x(bgi::kept_pass()), c.kept_x);
        if (c.before_x != -2) {
            EXPECT_EQ(line_x(bgi::pass_before()), c.before_x);
        }
        if (c.before_lead >= 0) {
            EXPECT_EQ(bgi::pass_before().start.colour, c.before_lead);
        }
    }
    EXPECT_TRUE(bgi::same_calls(bgi::kept_pass(), bgi::kept_pass()));
    EXPECT_FALSE(bgi::same_calls(bgi::kept_pass(), bgi::pass_before()));
    // Its prefixes are drawn as the kept pass's are: at its end the page it
    // showed, its line green.
    static Page step;
    bgi::draw_prefix(bgi::pass_before(), 99, step);
    EXPECT_EQ(step.px[50][7], bgi::colour_rgb(GREEN));
    EXPECT_EQ(step.px[50][5], 0u);
}

// A pass handed to another program's layer as words and read back draws
// every step as the kept pass does; words that are not a pass (cut short,
// too long, a kind or a page that is none, corners outside the pool) are
// refused, and leave an empty pass.
TEST(KeptPass, APassAsWordsReadsBackAsThePass) {
    SurfaceMesh mesh;
    boya = true;
    first_pass();
    keep_one_pass([&] { SahneCiz(mesh); });
    boya = false;
    std::vector<std::int32_t> words;
    bgi::pass_words(bgi::kept_pass(), words);
    static bgi::KeptPass read;
    ASSERT_TRUE(bgi::read_pass_words(words.data(), words.size(), read));
    EXPECT_TRUE(bgi::same_calls(read, bgi::kept_pass()));
    EXPECT_EQ(read.corners, bgi::kept_pass().corners);
    static Page mine, theirs;
    const int n = bgi::kept_drawing_count();
    for (int k : {0, 1, n / 2, n}) {
        SCOPED_TRACE(k);
        bgi::draw_kept_prefix(k, mine);
        bgi::draw_prefix(read, k, theirs);
        EXPECT_EQ(difference(mine, theirs), "");
    }
    std::string json;
    bgi::pass_json(read, json);
    EXPECT_NE(json.find("\"file\":\"\",\"line\":0"), std::string::npos);

    // The fillpoly's words: the first call with corners.
    const std::size_t polygon = 7 + 7 * std::size_t(nth_call(bgi::kept_pass(), Call::Polygon, 0));
    const std::size_t pool = 7 + 7 * bgi::kept_pass().calls.size();
    struct Case {
        const char* what;
        std::size_t at;  // the word changed, or the words cut to this many when value < -1000000
        std::int32_t value;
    };
    const Case cases[] = {
        {"cut short", words.size() - 1, -2000000},
        {"no head", 3, -2000000},
        {"more calls than words", 0, 1 << 30},
        {"a negative count of corners", 1, -4},
        {"no such page", 2, 4},
        {"no such kind", 7, 99},
        {"corners past the pool", polygon + 5, static_cast<std::int32_t>(pool)},
        {"more corners than the pool", polygon + 6, 1 << 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int32_t> bad = words;
        if (c.value < -1000000) bad.resize(c.at);
        else bad[c.at] = c.value;
        EXPECT_FALSE(bgi::read_pass_words(bad.data(), bad.size(), read));
        EXPECT_TRUE(read.calls.empty());
    }
}

// Scenes that take turns (fill on and off, as a press on the menu does)
// keep three passes, and allocate nothing once all three have their size.
TEST(KeptPass, NoAllocationWhilePassesAndThePassBeforeTakeTurns) {
    SurfaceMesh mesh;
    auto pass = [&](bool fill) {
        boya = fill;
        keep_one_pass([&] { SahneCiz(mesh); });
    };
    // Three buffers and two scenes taking turns: a buffer meets the larger
    // scene by the fifth pass.
    for (int i = 0; i < 6; ++i) pass(i % 2 == 0);
    const long long before = allocations;
    for (int i = 0; i < 6; ++i) pass(i % 2 == 0);
    EXPECT_EQ(allocations, before);
    EXPECT_FALSE(bgi::same_calls(bgi::kept_pass(), bgi::pass_before()));
    boya = false;
}

// surface_view with fill, in this process with the trace on: the prefix at
// several k equals the trace's calls cut after k drawing calls and replayed,
// at N the page the pass showed.
TEST(KeptPass, SurfaceViewPrefixesEqualItsTraceCut) {
    const std::string path = make_temp_dir() + "/trace";
    ASSERT_TRUE(bgi::trace().open(path.c_str()));
    SurfaceMesh mesh;
    boya = true;
    setactivepage(0);
    clearviewport();
    setvisualpage(0);
    const Page found = bgi::drawn_page(1);
    keep_one_pass([&] { SahneCiz(mesh); });
    boya = false;
    bgi::trace().flush();
    const Page shown = bgi::drawn_page(1);

    bgi::replay::Recording r;
    std::string error;
    ASSERT_TRUE(bgi::replay::read_trace_file(path, r, error)) << error;
    ASSERT_GE(r.shows.size(), 2u);
    // The kept pass: from the last setactivepage to the last setvisualpage.
    std::size_t begin = r.shows[r.shows.size() - 2] + 1;
    const int n = bgi::kept_drawing_count();
    ASSERT_EQ(n, 1 + 9 + 2 + 2450 + 4950);

    static Page pages[bgi::kPageCount], step;
    // k of the first fill: its number among the drawing calls, counted from 1
    // (the clear, the menu's boxes and markers, the two axes come before it).
    const std::vector<int>& drawings = bgi::kept_pass().drawings;
    const int first_fill_call = nth_call(bgi::kept_pass(), Call::Polygon, 0);
    const int first_fill = static_cast<int>(std::find(drawings.begin(), drawings.end(), first_fill_call) -
                                            drawings.begin()) + 1;
    ASSERT_EQ(first_fill, 1 + 9 + 2 + 1);
    for (int k : {0, 1, 5, 12, first_fill, n / 2, n - 1, n}) {
        SCOPED_TRACE(k);
        // The trace's pass cut after its k-th drawing call, on the found page.
        bgi::replay::State s;
        s.active = s.visual = 0;
        pages[1] = found;
        std::size_t end = begin;
        for (int drawn = 0; end < r.shows.back() && drawn < k; ++end)
            if (bgi::is_drawing(r.calls[end].kind)) ++drawn;
        bgi::replay::replay(r, begin, end, s, pages, [](const Page&) {});
        bgi::draw_kept_prefix(k, step);
        EXPECT_EQ(difference(pages[1], step), "");
    }
    bgi::draw_kept_prefix(n, step);
    EXPECT_EQ(difference(shown, step), "");
}

}  // namespace
