// web_steps.cpp - what the page calls to step through the pass now shown.
//
// The page's worker (web/static/worker.js) calls these, exported by the
// build (web_calls.txt), while the program sleeps in kbhit(). None of them
// sleeps: they read the kept pass (bgi/record/pass.h) and put a picture of
// it straight on the canvas (put_on_canvas, web_backend.h), not through the
// program's show, so the program's pages, its visual page and the page's counts of passes and
// pictures stay as they were, and main's next frame goes on as if nothing
// had been called. Any picture of the pass drawn into a page of its own goes
// up the same way. The browser build keeps every pass from the window's
// opening on.
//
//   bgi_pass_calls()   N, the kept pass's count of drawing calls
//   bgi_pass_json()    the kept pass's drawing calls as a JSON array (pass.h)
//   bgi_pass_show(k)   the canvas shows the page after the first k drawing
//                      calls; 0 the page as the pass found it
//
// And what the calls wrote (bgi/record/writes.h), each answer one redraw of
// the pass at most:
//
//   bgi_pass_pixel(x, y)     the history of page pixel (x, y) as JSON; ""
//                            for a pixel off the page
//   bgi_pass_overdraw(k)     the canvas shows the overdraw of the first k
//                            drawing calls as its heat picture (the slider's
//                            k: the heat builds up as the pass draws); the
//                            largest count
//   bgi_pass_mark(k)         the mark's layer (bgi_put_mark) shows the
//                            pixels that drawing call k wrote, tinted and
//                            outlined, the rest clear; how many it wrote
//   bgi_heat_rgb(n)          the heat picture's colour of n writes, 0xRRGGBB
//   bgi_heat_steps()         its count of colours, the last for n and more
//   bgi_colour_rgb(c)        the RGB a colour value shows, 0xRRGGBB
//
// And the kept pass against the pass before it (pass.h), aligned and
// compared by the layer's own functions (bgi/record/diff.h):
//
//   bgi_before_compare()     the canvas shows the difference of the pages
//                            the two passes showed, over this pass's dimmed;
//                            the alignment and the count as JSON
//                            (comparison_json)
//   bgi_before_json()        the pass before's drawing calls as JSON
//   bgi_before_pixel(x, y)   the history of page pixel (x, y) in the pass
//                            before, as JSON; "" for a pixel off the page
//
// And against a pass of another program (the shipped one, when this one is
// an edit of it), handed over as words (pass.h's pass_words):
//
//   bgi_pass_words()         the kept pass as words, after their count
//   bgi_other_room(n)        room for n words of the other pass, kept
//   bgi_other_compare()      the other pass read from that room and
//                            compared with the kept one, as
//                            bgi_before_compare does; "" when the words are
//                            not a pass
//   bgi_other_pixel(x, y)    the history of page pixel (x, y) in it, as JSON
#include <cstdint>
#include <string>
#include <vector>

#include "bgi/backends/web_backend.h"
#include "bgi/raster/colour.h"
#include "bgi/raster/page.h"
#include "bgi/record/diff.h"
#include "bgi/record/pass.h"
#include "bgi/record/writes.h"

// Puts w x h pixels, bytes R, G, B, A each, on the mark's layer over the
// canvas, a canvas of its own: the canvas keeps the step's picture. A call
// of the worker (web_calls.txt).
extern "C" void bgi_put_mark(const std::uint32_t* rgba, int w, int h);

namespace {

// The text of the last bgi_pass_json(); it keeps its capacity, and changes
// only at the next call.
std::string json;

// The picture the page asked for last, drawn on a page of its own.
bgi::Page picture;

// The last history asked for, and its JSON; both keep their capacity.
bgi::PixelHistory history;
std::string history_json;

// The mark's layer, bytes R, G, B, A each pixel (0xAABBGGRR in a word):
// made at the first mark and kept.
std::vector<std::uint32_t> mark_rgba;

// The last comparison, its JSON and the page the older pass showed; the
// alignment keeps its buffers' capacity.
bgi::CallDiff call_diff;
std::string compared_json;
bgi::Page older;

// The kept pass as words after their count, and the other program's pass:
// its words as handed over and as read. Each keeps its capacity.
std::vector<std::int32_t> words;
std::vector<std::int32_t> other_words;
bgi::KeptPass other;

// The older pass against the kept one: the canvas shows the difference of
// the pages they showed; the alignment and the count as JSON.
const char* compare_with(const bgi::KeptPass& before) {
    const bgi::KeptPass& now = bgi::kept_pass();
    bgi::align_calls(bgi::view_of(before), bgi::view_of(now), call_diff);
    bgi::draw_prefix(before, static_cast<int>(before.drawings.size()), older);
    bgi::draw_prefix(now, static_cast<int>(now.drawings.size()), picture);
    const bgi::PixelDiff p = bgi::difference_picture(older, picture, picture);
    bgi::put_on_canvas(picture);
    bgi::comparison_json(call_diff, p, compared_json);
    return compared_json.c_str();
}

const char* history_of(const bgi::KeptPass& p, int x, int y) {
    if (!bgi::pixel_history(bgi::view_of(p), x, y, history)) return "";
    bgi::pixel_history_json(history, history_json);
    return history_json.c_str();
}

}  // namespace

extern "C" {

int bgi_pass_calls(void) { return bgi::kept_drawing_count(); }

const char* bgi_pass_json(void) {
    bgi::kept_pass_json(json);
    return json.c_str();
}

void bgi_pass_show(int k) {
    bgi::draw_kept_prefix(k, picture);
    bgi::put_on_canvas(picture);
}

const char* bgi_pass_pixel(int x, int y) {
    if (!bgi::pixel_history(bgi::kept_view(), x, y, history)) return "";
    bgi::pixel_history_json(history, history_json);
    return history_json.c_str();
}

int bgi_pass_overdraw(int k) {
    const bgi::Overdraw o = bgi::overdraw(bgi::kept_view(), k);
    bgi::heat_picture(o, picture);
    bgi::put_on_canvas(picture);
    return static_cast<int>(o.most);
}

int bgi_pass_mark(int k) {
    const bgi::CallPixels c = bgi::call_pixels(bgi::kept_view(), k);
    mark_rgba.resize(std::size_t(bgi::kWidth) * bgi::kHeight);
    bgi::mark_picture(c, mark_rgba.data());
    bgi_put_mark(mark_rgba.data(), bgi::kWidth, bgi::kHeight);
    return static_cast<int>(c.count);
}

int bgi_heat_rgb(int n) { return static_cast<int>(bgi::heat_rgb(n < 0 ? 0u : std::uint32_t(n))); }

int bgi_heat_steps(void) { return bgi::kHeatSteps; }

int bgi_colour_rgb(int c) { return static_cast<int>(bgi::colour_rgb(c)); }

const char* bgi_before_compare(void) { return compare_with(bgi::pass_before()); }

const char* bgi_before_json(void) {
    bgi::pass_json(bgi::pass_before(), json);
    return json.c_str();
}

const char* bgi_before_pixel(int x, int y) { return history_of(bgi::pass_before(), x, y); }

const std::int32_t* bgi_pass_words(void) {
    bgi::pass_words(bgi::kept_pass(), words);
    words.insert(words.begin(), static_cast<std::int32_t>(words.size()));
    return words.data();
}

std::int32_t* bgi_other_room(int n) {
    other_words.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return other_words.data();
}

const char* bgi_other_compare(void) {
    if (!bgi::read_pass_words(other_words.data(), other_words.size(), other)) return "";
    return compare_with(other);
}

const char* bgi_other_pixel(int x, int y) { return history_of(other, x, y); }

}  // extern "C"
