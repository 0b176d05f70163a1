// pass.cpp - keeping the pass now shown, drawing a prefix of it again, and
// writing it as JSON for the page.
//
// Sections: recording - the kept pass - JSON.
#include "bgi/record/pass.h"

#include <string_view>
#include <utility>

#include "bgi/record/json.h"

namespace bgi {

bool keeping = false;

namespace {

// The pass being drawn and the pass shown: when a pass is kept the two swap
// places, so neither is ever copied and both keep their capacity.
KeptPass passes[2];
KeptPass* building = &passes[0];
KeptPass* kept = &passes[1];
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
        if (shown == pass_page) std::swap(building, kept);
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

int kept_drawing_count() { return static_cast<int>(kept->drawings.size()); }

PassView kept_view() {
    const KeptPass& p = *kept;
    return PassView{p.calls.data(), p.calls.size(), p.corners.data(), p.start, &p.found};
}

// The pass drew on one page, whichever it was; here that page is out.
void draw_kept_prefix(int k, Page& out) {
    const KeptPass& p = *kept;
    out = p.found;
    // k clamped to 0..N; a pass without a drawing call (a trace may hold
    // one) is the page it found at every k.
    const int n = kept_drawing_count();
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

void kept_pass_json(std::string& out) {
    const KeptPass& p = *kept;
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
        const Site& at = p.sites[i];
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

}  // namespace bgi
