// pass.cpp - keeping the pass now shown, drawing a prefix of it again, and
// writing it as JSON for the page.
//
// Sections: recording - the kept pass - JSON - as words.
#include "bgi/record/pass.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "bgi/record/json.h"

namespace bgi {

bool keeping = false;

namespace {

// The pass being drawn, the pass shown and the pass before it: when a pass
// is kept they take turns, so none is ever copied and each keeps its
// capacity.
KeptPass passes[3];
KeptPass* building = &passes[0];
KeptPass* kept = &passes[1];
KeptPass* before_kept = &passes[2];
bool in_pass = false;
int pass_page = 0;  // the page the pass being drawn draws on

}  // namespace

// ---- recording ----------------------------------------------------------------

void keep_passes(bool on) {
    keeping = on;
    in_pass = false;
}

void keep_call(const Call& c, const int* corners, Site at, const CallState& before, const Page* pages) {
    KeptPass& p = *building;
    // The window, the handlers and the key test are no part of a pass.
    if (entry(c.kind).does == Does::Nothing) return;
    if (c.kind == Call::ActivePage) {
        p.calls.clear();
        p.sites.clear();
        p.corners.clear();
        p.drawings.clear();
        p.start = before;
        // A page number outside 0-3 leaves the active page as it was.
        pass_page = valid_page(c.a[0]) ? c.a[0] : before.active;
        p.found = pages[pass_page];
        in_pass = true;
    }
    if (!in_pass) return;
    if (c.kind == Call::VisualPage) {
        // The pass ends here, kept when it shows the page it drew on.
        const int shown = valid_page(c.a[0]) ? c.a[0] : before.visual;
        if (shown == pass_page) {
            // The pass kept becomes the pass before, unless this one makes
            // its very calls.
            if (!same_calls(*building, *kept)) std::swap(before_kept, kept);
            std::swap(building, kept);
        }
        in_pass = false;
        return;
    }
    Call held = c;
    if (entry(c.kind).corners) {
        held.corners_at = static_cast<int>(p.corners.size());
        p.corners.insert(p.corners.end(), corners, corners + 2 * c.corner_count);
    }
    if (is_drawing(c.kind)) p.drawings.push_back(static_cast<int>(p.calls.size()));
    p.calls.push_back(held);
    p.sites.push_back(at);
}

// ---- the kept pass --------------------------------------------------------------

const KeptPass& kept_pass() { return *kept; }

const KeptPass& pass_before() { return *before_kept; }

// The drawing calls compared in order, each with the colours it draws
// with: the colour and fill calls are only how those come to be.
bool same_calls(const KeptPass& a, const KeptPass& b) {
    CallState x = a.start, y = b.start;
    std::size_t i = 0, j = 0;
    for (;; ++i, ++j) {
        for (; i < a.calls.size() && !is_drawing(a.calls[i].kind); ++i) apply(a.calls[i], nullptr, x, nullptr);
        for (; j < b.calls.size() && !is_drawing(b.calls[j].kind); ++j) apply(b.calls[j], nullptr, y, nullptr);
        if (i == a.calls.size() || j == b.calls.size()) return i == a.calls.size() && j == b.calls.size();
        const Call &c = a.calls[i], &d = b.calls[j];
        const CallEntry& e = entry(c.kind);
        if (c.kind != d.kind || !std::equal(c.a, c.a + e.args, d.a)) return false;
        if (e.inks != Inks::None && x.colour != y.colour) return false;
        if (e.inks == Inks::ColourAndFill && (x.fill_pattern != y.fill_pattern || x.fill_colour != y.fill_colour))
            return false;
        if (!e.corners) continue;
        if (c.corner_count != d.corner_count) return false;
        const int* from = a.corners.data() + c.corners_at;
        if (!std::equal(from, from + 2 * c.corner_count, b.corners.data() + d.corners_at)) return false;
    }
}

int kept_drawing_count() { return static_cast<int>(kept->drawings.size()); }

PassView kept_view() { return view_of(*kept); }

PassView view_of(const KeptPass& p) {
    return PassView{p.calls.data(), p.calls.size(), p.corners.data(), p.start, &p.found};
}

void draw_kept_prefix(int k, Page& out) { draw_prefix(*kept, k, out); }

// The pass drew on one page, whichever it was; here that page is out.
void draw_prefix(const KeptPass& p, int k, Page& out) {
    out = p.found;
    // k clamped to 0..N; a pass without a drawing call (a trace may hold
    // one) is the page it found at every k.
    const int n = static_cast<int>(p.drawings.size());
    if (k > n) k = n;
    if (k <= 0) return;
    const int end = p.drawings[k - 1] + 1;
    CallState s = p.start;
    s.active = 0;
    for (int i = 0; i < end; ++i) {
        const Call& c = p.calls[i];
        if (entry(c.kind).does == Does::PicksPage) continue;
        apply(c, p.corners.data(), s, &out);
    }
}

// ---- JSON -------------------------------------------------------------------------

using namespace json;

namespace {

// GCC names a function template's instance with its arguments
// ("run_frame<main()::<lambda()> >"), clang by its name alone: the name alone
// in both builds.
void put_function(std::string& out, const char* name) {
    const std::string_view full(name);
    put_string(out, full.starts_with("operator") ? full : full.substr(0, full.find('<')));
}

}  // namespace

void kept_pass_json(std::string& out) { pass_json(*kept, out); }

void pass_json(const KeptPass& p, std::string& out) {
    out.clear();
    out += '[';
    CallState s = p.start;
    bool first = true;
    for (std::size_t i = 0; i < p.calls.size(); ++i) {
        const Call& c = p.calls[i];
        if (!is_drawing(c.kind)) {
            // State calls touch no page.
            apply(c, nullptr, s, nullptr);
            continue;
        }
        if (!first) out += ',';
        first = false;
        out += "{\"name\":";
        put_string(out, call_name(c.kind));
        key(out, "args");
        out += '[';
        put_ints(out, c.a, entry(c.kind).args);
        if (entry(c.kind).corners && c.corner_count > 0) {
            out += ',';
            put_ints(out, p.corners.data() + c.corners_at, 2 * c.corner_count);
        }
        out += ']';
        key(out, "colour");
        put_int(out, s.colour);
        key(out, "fill");
        const int fill[2] = {s.fill_pattern, s.fill_colour};
        out += '[';
        put_ints(out, fill, 2);
        out += ']';
        // A pass read from words has no sites.
        const Site& at = i < p.sites.size() ? p.sites[i] : Site{};
        key(out, "file");
        put_string(out, at.file);
        key(out, "line");
        put_int(out, at.line);
        key(out, "function");
        put_function(out, at.function);
        key(out, "helper");
        put_string(out, at.helper);
        out += '}';
    }
    out += ']';
}

// ---- as words -----------------------------------------------------------------

namespace {

constexpr std::size_t kHead = 7;       // calls, corners, and the start's five fields
constexpr std::size_t kCallWords = 7;  // kind, a[0..3], corners_at, corner_count

}  // namespace

void pass_words(const KeptPass& p, std::vector<std::int32_t>& out) {
    out.clear();
    const CallState& s = p.start;
    out.insert(out.end(), {static_cast<std::int32_t>(p.calls.size()), static_cast<std::int32_t>(p.corners.size()),
                           s.active, s.visual, s.colour, s.fill_pattern, s.fill_colour});
    for (const Call& c : p.calls)
        out.insert(out.end(), {c.kind, c.a[0], c.a[1], c.a[2], c.a[3], c.corners_at, c.corner_count});
    out.insert(out.end(), p.corners.begin(), p.corners.end());
    for (int y = 0; y < kHeight; ++y) out.insert(out.end(), p.found.px[y], p.found.px[y] + kWidth);
}

bool read_pass_words(const std::int32_t* w, std::size_t n, KeptPass& out) {
    out.calls.clear();
    out.sites.clear();
    out.corners.clear();
    out.drawings.clear();
    const std::size_t pixels = std::size_t(kWidth) * kHeight;
    if (n < kHead || w[0] < 0 || w[1] < 0) return false;
    const std::size_t calls = std::size_t(w[0]), corners = std::size_t(w[1]);
    if (calls > (n - kHead) / kCallWords || n - kHead - calls * kCallWords != corners + pixels) return false;
    if (!valid_page(w[2]) || !valid_page(w[3])) return false;
    out.start = CallState{w[2], w[3], w[4], w[5], w[6]};
    const std::int32_t* c = w + kHead;
    for (std::size_t i = 0; i < calls; ++i, c += kCallWords) {
        if (c[0] < 0 || c[0] >= static_cast<std::int32_t>(std::size(kCalls))) break;
        Call call{static_cast<Call::Kind>(c[0])};
        std::copy(c + 1, c + 5, call.a);
        call.corners_at = c[5];
        call.corner_count = c[6];
        if (entry(call.kind).corners &&
            (call.corners_at < 0 || call.corner_count < 0 || std::size_t(call.corners_at) > corners ||
             std::size_t(call.corner_count) > (corners - std::size_t(call.corners_at)) / 2))
            break;
        if (is_drawing(call.kind)) out.drawings.push_back(static_cast<int>(out.calls.size()));
        out.calls.push_back(call);
    }
    if (out.calls.size() != calls) {
        out.calls.clear();
        out.drawings.clear();
        return false;
    }
    out.corners.assign(c, c + corners);
    c += corners;
    for (int y = 0; y < kHeight; ++y, c += kWidth)
        for (int x = 0; x < kWidth; ++x) out.found.px[y][x] = static_cast<std::uint32_t>(c[x]);
    return true;
}

}  // namespace bgi
