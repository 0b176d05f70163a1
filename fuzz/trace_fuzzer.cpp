// Fuzzes bgi-replay's reading of a trace and its drawing: any bytes are
// either read into calls that replay onto the pages, or give one
// "f:LINE: ..." error naming a line of the text. A crash, a sanitizer
// report or a recording that points past its corners aborts, and so does
// a history of a pixel of the last pass longer or shorter than the
// overdraw's count of the calls that wrote it, or an alignment of the first
// pass with the last that leaves out a call or takes them out of order. Its
// dictionary (the calls and the numbers at their bounds) and its seed come
// from the calls' table (fuzz_seed --trace).
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bgi/record/diff.h"
#include "bgi/replay/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bgi::LineReader in(text);
    bgi::replay::Recording r;
    std::string error;
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "trace reader: %s (error: %s)\n", why, error.c_str());
        std::abort();
    };
    if (!bgi::replay::read_trace(in, "f", r, error)) {
        // The memory used up names no line.
        if (error.rfind("cannot read f: ", 0) == 0) return 0;
        if (error.rfind("f:", 0) != 0) fail("no file name");
        if (error.find('\n') != std::string::npos) fail("an error of more than one line");
        for (const char c : error)
            if (static_cast<unsigned char>(c) < 0x20) fail("a control byte in the message");
        long long line = 0;
        std::size_t i = 2;
        for (; i < error.size() && error[i] >= '0' && error[i] <= '9'; ++i) line = line * 10 + (error[i] - '0');
        long long lines = 0;
        for (const char c : text) lines += c == '\n';
        if (!text.empty() && text.back() != '\n') ++lines;
        if (i == 2 || error.compare(i, 2, ": ") != 0 || line < 1 || line > lines) fail("no line of the text");
        return 0;
    }
    for (const bgi::replay::Call& c : r.calls) {
        if (c.corner_count < 0 || c.corners_at < 0 ||
            static_cast<long long>(c.corners_at) + 2LL * c.corner_count > static_cast<long long>(r.corners.size()))
            fail("a call's corners past the recording's");
    }
    if (r.lines.size() != r.calls.size()) fail("a call without its trace line");
    static bgi::Page pages[bgi::kPageCount];
    bgi::replay::State state;
    std::size_t begin = r.calls.size(), end = begin;
    if (!r.shows.empty()) bgi::replay::kept_part(r, r.shows.size(), begin, end);
    bgi::replay::replay(r, 0, begin, state, pages, [](const bgi::Page&) {});
    if (!r.shows.empty()) {
        const bgi::PassView view = bgi::replay::pass_view(r, begin, end, state, pages);
        const int x = static_cast<int>(size % bgi::kWidth), y = static_cast<int>(size / 7 % bgi::kHeight);
        static bgi::PixelHistory h;
        if (!bgi::pixel_history(view, x, y, h)) fail("a pixel of the page refused");
        if (bgi::overdraw(view).counts[std::size_t(y) * bgi::kWidth + x] != h.writes.size())
            fail("a history of another length than the pixel's overdraw");

        // The first pass, from the trace's first call, against the last, as
        // a page compares two passes: each call of both has one entry, in
        // order, and same entries pair calls of one kind.
        const bgi::PassView first{r.calls.data(), r.shows[0], r.corners.data(), bgi::CallState{}, view.found};
        static bgi::CallDiff d;
        bgi::align_calls(first, view, d);
        int next_a = 1, next_b = 1;
        for (const bgi::DiffEntry& e : d.entries) {
            if ((e.a && e.a != next_a++) || (e.b && e.b != next_b++)) fail("an alignment out of the passes' order");
            if (e.change == bgi::DiffEntry::Same && d.a_words[e.a - 1].call.kind != d.b_words[e.b - 1].call.kind)
                fail("calls of two kinds aligned as the same");
        }
        if (next_a - 1 != bgi::drawing_count(first) || next_b - 1 != bgi::drawing_count(view))
            fail("a call of a pass without its entry");
    }
    bgi::replay::replay(r, begin, r.calls.size(), state, pages, [](const bgi::Page&) {});
    return 0;
}
