// writes.h - what each drawing call of a pass wrote: the history of one
// pixel, the overdraw of every pixel, the pixels of one call, and the
// pictures of the last two: the heat picture and the mark.
//
// A pass is given as a PassView: its calls from its setactivepage on, the
// state in force before them and the page as the pass found it, on which
// all its drawing calls draw (the kept pass, pass.h; a pass of a trace,
// bgi/replay/recording.h). Every answer redraws the pass, or one call of
// it, through the rasterizer's CoverTarget (bgi/raster/target.h): the code
// that drew the picture, stamping each pixel it writes. So a history can
// never disagree with the pictures of the steps, and each answer costs at
// most one redraw of the pass.
//
// A call wrote a pixel when the rasterizer put the call's colour there, also
// where that left the colour as it was (a line over its own colour). A
// fillpoly that writes a pixel twice, its fill and then its outline, is one
// write: one entry of the history, one count of the overdraw, with the part
// that wrote last (its outline, or its fill alone); after is the colour it
// left. Calls are counted as the page's #step counts them: k from 1 among
// the pass's drawing calls, clearviewport included.
//
// The buffers (a page, a stamp and a count for every pixel) are made on the
// first question and kept; a history keeps its capacity, so asking again
// allocates nothing. The pointers returned stay valid until the next
// question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bgi/record/calls.h"
#include "bgi/raster/page.h"

namespace bgi {

struct PassView {
    const Call* calls = nullptr;
    std::size_t count = 0;
    const int* corners = nullptr;  // the fillpoly corners the calls point into
    CallState start;               // in force before calls[0]
    const Page* found = nullptr;   // the page as the pass found it
};

// Its count of drawing calls: the last k.
int drawing_count(const PassView& p);

struct Write {
    enum Part : std::uint8_t { Whole, Fill, Outline };
    int call = 0;                    // k, from 1
    std::size_t index = 0;           // its place in the view's calls
    Part part = Whole;               // a fillpoly's: which of its two wrote last
    std::uint32_t before = 0, after = 0;  // 0x00RRGGBB
};

struct PixelHistory {
    int x = 0, y = 0;
    std::uint32_t found = 0;     // the pixel as the pass found it
    std::vector<Write> writes;   // in call order
};

// The history of page pixel (x, y), y down; false, with out as it was, for a
// pixel off the page.
bool pixel_history(const PassView& p, int x, int y, PixelHistory& out);

struct Overdraw {
    const std::uint32_t* counts = nullptr;  // [y * kWidth + x]: how many calls wrote it
    std::uint32_t most = 0;                 // the largest count
    long long writes = 0;                   // the sum of the counts: pixels written in the pass
};
Overdraw overdraw(const PassView& p);
// The same for the pass's first k drawing calls alone (k clamped to 0..N),
// as the page's #step shows them: at k = 0 no call has written anything.
Overdraw overdraw(const PassView& p, int k);

struct CallPixels {
    const std::uint32_t* marks = nullptr;  // [y * kWidth + x]: nonzero where the call wrote
    long long count = 0;                   // how many pixels it wrote
};
// The pixels that drawing call k wrote (k clamped to 1..N; none when the
// pass has no drawing call): the call alone is drawn again.
CallPixels call_pixels(const PassView& p, int k);

// The heat picture of an overdraw: count 0 black, then from dark blue over
// cyan, green, yellow and red to white for kHeatSteps - 1 calls and more.
constexpr int kHeatSteps = 9;
std::uint32_t heat_rgb(std::uint32_t count);
void heat_picture(const Overdraw& o, Page& out);

// The mark of what one call wrote, the heat picture's twin for the page's
// layer over the canvas: each pixel the call wrote tinted, each unwritten
// pixel beside one it wrote (of the eight around it) the outline, the rest
// clear, so that a call of a few pixels is seen at once on the whole page.
// kWidth * kHeight RGBA words into out, which the caller owns: bytes R, G,
// B, A, as a little-endian word holds them (0xAABBGGRR).
constexpr std::uint32_t kMarkTint = 0x99FF00FFu;     // magenta, 60 % opaque
constexpr std::uint32_t kMarkOutline = 0xFF00FFFFu;  // yellow, opaque
void mark_picture(const CallPixels& c, std::uint32_t* out);

// The history as JSON, for the page:
// {"x":400,"y":300,"found":"#000000","writes":[{"call":1,"before":"#000000",
//  "after":"#000000","part":"whole"},...]}, part "whole", "fill" or "outline".
void pixel_history_json(const PixelHistory& h, std::string& out);
// "#rrggbb" of 0x00RRGGBB, into out (8 bytes, with its end).
void put_hex_colour(std::uint32_t rgb, char out[8]);

}  // namespace bgi
