// diff.h - where two passes part: their drawing calls aligned, and the
// pixels where their pages differ.
//
// Two passes are given as PassViews (writes.h): a, the first (the shipped
// program's, or the older pass), and b, the second (the edited program's, or
// the newer pass). Their drawing calls are compared in words: the call's name
// and arguments as the trace writes them, with the colours in force that it
// draws with (a line's and a rectangle's colour; a fillpoly's colour and its
// fill pattern and colour; nothing for a clear), each as the program passed
// it. So a changed colour is a changed call, and two calls are the same when
// they draw the same pixels onto the same page.
//
// The alignment is a shortest edit script of the two lists of calls: a
// longest common subsequence is `same`, what only a has is `removed`, what
// only b has `added`. Between two same entries, the removed calls and the
// added calls are paired in order, each pair one `changed` entry (a call
// edited in place); the ones left over stay removed or added, after the
// pairs. It is found by Myers' O((N + M) D) search in its linear-space
// form, run over the calls that both passes make: one that only one pass
// makes is in no common subsequence.
//
// Nothing is drawn, read or written here: plain data in and out. A
// CallDiff keeps its buffers' capacity, so aligning again allocates nothing
// once it has seen passes as large.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bgi/raster/page.h"
#include "bgi/record/calls.h"
#include "bgi/record/writes.h"

namespace bgi {

struct DiffEntry {
    enum Change : std::uint8_t { Same, Added, Removed, Changed };
    Change change = Same;
    int a = 0, b = 0;  // the call's k in pass a and in pass b (from 1), 0 where that pass has none
};

struct CallDiff {
    std::vector<DiffEntry> entries;  // in the order of both passes
    long long same = 0, added = 0, removed = 0, changed = 0;
    // The k at which the passes part: the first k where their calls differ
    // or one pass has no more (the same k in both, all calls before it being
    // the same); 0 when the two lists are the same throughout.
    int first = 0;

    // A drawing call in words: its kind and arguments (and for a call with
    // corners how many it has, the corners themselves in corners) and the
    // colours in force that it draws with (its entry's inks), 0 where it
    // draws with none.
    struct Words {
        Call call;
        const int* corners;  // a call's corners, in its view's pool
        int colour, fill_pattern, fill_colour;
    };
    std::vector<Words> a_words, b_words;  // call k of pass a at a_words[k - 1], of b at b_words[k - 1]

    // Working memory, kept between alignments: each pass's calls sorted by
    // their words, the calls of each that the other pass also makes, and
    // the furthest point the search reached on each diagonal, forward and
    // backward.
    std::vector<int> a_sorted, b_sorted, a_kept, b_kept;
    std::vector<int> forward, backward;
};

// Aligns the drawing calls of passes a and b into out.
void align_calls(const PassView& a, const PassView& b, CallDiff& out);

// The pixels where two pages differ: how many, and the smallest box that
// holds them (left > right when there are none).
struct PixelDiff {
    long long count = 0;
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
};

// The colour that marks a pixel that differs, and how much the rest of the
// picture is dimmed under it: each channel divided by kDimming, so that no
// dimmed pixel can be taken for a mark.
constexpr std::uint32_t kDifferenceMark = 0xFF00FF;
constexpr std::uint32_t kDimming = 3;

// Compares page a with page b, and makes the picture of the difference into
// out: page b dimmed, every pixel where it differs from a in
// kDifferenceMark. out may be a or b.
PixelDiff difference_picture(const Page& a, const Page& b, Page& out);

// A comparison as JSON, for the page:
// {"pixels":12,"box":[10,20,30,40],"first":3,"same":5,"added":1,"removed":0,
//  "changed":1,"entries":[0,1,1,0,2,2,3,3,3,1,0,4,...]}, the entries flat, three
// ints each: the change (0 same, 1 added, 2 removed, 3 changed, as
// DiffEntry::Change), k in a and k in b (0 where that pass has none).
void comparison_json(const CallDiff& d, const PixelDiff& p, std::string& out);

}  // namespace bgi
