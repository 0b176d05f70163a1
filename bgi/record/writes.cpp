// writes.cpp - a pass drawn again through the covering target, and what it
// tells: a pixel's history, the overdraw, one call's pixels, the heat
// picture and the mark, the history as JSON too.
#include "bgi/record/writes.h"

#include <algorithm>
#include <memory>

#include "bgi/raster/target.h"
#include "bgi/record/json.h"

namespace bgi {

namespace {

constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;

// The page a pass is drawn again on, and a stamp and a count for each of
// its pixels; made at the first question and kept.
struct Cover {
    std::unique_ptr<Page> page;
    std::vector<std::uint32_t> stamps, counts;
};
Cover cover;

// A target over the cover's buffers, the stamps and counts cleared and the
// page the found one (or left as it is when found is null).
CoverTarget start_cover(const Page* found) {
    if (!cover.page) {
        cover.page = std::make_unique<Page>();
        cover.stamps.resize(kPixels);
        cover.counts.resize(kPixels);
    }
    if (found) *cover.page = *found;
    std::fill(cover.stamps.begin(), cover.stamps.end(), 0u);
    std::fill(cover.counts.begin(), cover.counts.end(), 0u);
    return CoverTarget{&cover.page->px[0][0], cover.stamps.data(), cover.counts.data()};
}

// The pass onto the cover up to its drawing call last (all of it unless
// said), after(k, i, t) behind drawing call k, i its index in the view and
// t the cover as it drew it.
template <class After>
CoverTarget draw_pass(const PassView& p, After after, std::uint32_t last = UINT32_MAX) {
    CoverTarget t = start_cover(p.found);
    CallState s = p.start;
    std::uint32_t k = 0;
    for (std::size_t i = 0; i < p.count && k < last; ++i) {
        const Call& c = p.calls[i];
        if (!is_drawing(c.kind)) {
            apply(c, nullptr, s, nullptr);  // state calls touch no page
            continue;
        }
        t.begin(++k);
        draw_call(c, p.corners, s, t);
        after(k, i, t);
    }
    return t;
}

}  // namespace

int drawing_count(const PassView& p) {
    int n = 0;
    for (std::size_t i = 0; i < p.count; ++i) n += is_drawing(p.calls[i].kind);
    return n;
}

bool pixel_history(const PassView& p, int x, int y, PixelHistory& out) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
    out.x = x, out.y = y;
    out.found = p.found->px[y][x];
    out.writes.clear();
    const std::size_t at = std::size_t(y) * kWidth + x;
    std::uint32_t before = out.found;
    draw_pass(p, [&](std::uint32_t k, std::size_t i, const CoverTarget& t) {
        const std::uint32_t stamp = cover.stamps[at];
        if (stamp < 2 * k) return;
        const std::uint32_t after = cover.page->px[y][x];
        // A call drawn in two parts (a fillpoly: its fill, then its outline)
        // says which of them wrote last.
        Write::Part part = Write::Whole;
        if (t.stamp != t.call) part = stamp == 2 * k ? Write::Fill : Write::Outline;
        out.writes.push_back(Write{static_cast<int>(k), i, part, before, after});
        before = after;
    });
    return true;
}

Overdraw overdraw(const PassView& p) { return overdraw(p, drawing_count(p)); }

Overdraw overdraw(const PassView& p, int k) {
    const std::uint32_t last = static_cast<std::uint32_t>(std::max(k, 0));
    const CoverTarget t = draw_pass(p, [](std::uint32_t, std::size_t, const CoverTarget&) {}, last);
    Overdraw o;
    o.counts = t.counts;
    o.writes = t.written;
    o.most = *std::max_element(cover.counts.begin(), cover.counts.end());
    return o;
}

CallPixels call_pixels(const PassView& p, int k) {
    const int n = drawing_count(p);
    CoverTarget t = start_cover(nullptr);
    CallPixels out;
    out.marks = t.stamps;
    if (n == 0) return out;
    const int want = std::clamp(k, 1, n);
    CallState s = p.start;
    int seen = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        const Call& c = p.calls[i];
        if (!is_drawing(c.kind)) {
            apply(c, nullptr, s, nullptr);
            continue;
        }
        if (++seen < want) continue;
        // Which pixels a call writes does not hang on the page under it.
        t.begin(1);
        draw_call(c, p.corners, s, t);
        break;
    }
    out.count = t.written;
    return out;
}

// ---- heat and mark --------------------------------------------------------------------------

std::uint32_t heat_rgb(std::uint32_t count) {
    static constexpr std::uint32_t kHeat[kHeatSteps] = {
        0x000000,  // no call
        0x1A237E,  // 1: dark blue
        0x1E88E5,  // 2: blue
        0x00BCD4,  // 3: cyan
        0x43A047,  // 4: green
        0xFDD835,  // 5: yellow
        0xFB8C00,  // 6: orange
        0xE53935,  // 7: red
        0xFFFFFF,  // 8 and more: white
    };
    return kHeat[std::min<std::uint32_t>(count, kHeatSteps - 1)];
}

void heat_picture(const Overdraw& o, Page& out) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.px[y][x] = heat_rgb(o.counts[std::size_t(y) * kWidth + x]);
}

namespace {

bool marked(const std::uint32_t* marks, int x, int y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight && marks[y * kWidth + x] != 0;
}

}  // namespace

void mark_picture(const CallPixels& c, std::uint32_t* out) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t& word = out[std::size_t(y) * kWidth + x];
            if (marked(c.marks, x, y)) {
                word = kMarkTint;
                continue;
            }
            word = 0;
            for (int dy = -1; dy <= 1 && word == 0; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (marked(c.marks, x + dx, y + dy)) word = kMarkOutline;
        }
    }
}

// ---- JSON ----------------------------------------------------------------------------

void put_hex_colour(std::uint32_t rgb, char out[8]) {
    const char* const hex = "0123456789abcdef";
    out[0] = '#';
    for (int j = 0; j < 6; ++j) out[1 + j] = hex[(rgb >> (20 - 4 * j)) & 15];
    out[7] = '\0';
}

void pixel_history_json(const PixelHistory& h, std::string& out) {
    using namespace json;
    char colour[8];
    auto put_colour = [&](std::uint32_t rgb) {
        put_hex_colour(rgb, colour);
        put_string(out, colour);
    };
    static constexpr const char* kPart[] = {"whole", "fill", "outline"};
    out.clear();
    out += "{\"x\":";
    put_int(out, h.x);
    key(out, "y");
    put_int(out, h.y);
    key(out, "found");
    put_colour(h.found);
    key(out, "writes");
    out += '[';
    for (std::size_t j = 0; j < h.writes.size(); ++j) {
        const Write& w = h.writes[j];
        if (j) out += ',';
        out += "{\"call\":";
        put_int(out, w.call);
        key(out, "before");
        put_colour(w.before);
        key(out, "after");
        put_colour(w.after);
        key(out, "part");
        put_string(out, kPart[w.part]);
        out += '}';
    }
    out += "]}";
}

}  // namespace bgi
