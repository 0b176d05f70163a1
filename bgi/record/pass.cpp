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

void record(const Call& c, Site at) {
    if (is_drawing(c.kind)) building->drawings.push_back(static_cast<int>(building->calls.size()));
    building->calls.push_back(c);
    building->sites.push_back(at);
}

}  // namespace

// ---- recording ----------------------------------------------------------------

void keep_passes(bool on) {
    keeping = on;
    in_pass = false;
}

void keep_active_page(const CallState& before, int page_number, Site at) {
    KeptPass& p = *building;
    p.calls.clear();
    p.sites.clear();
    p.corners.clear();
    p.drawings.clear();
    p.start = before;
    // A page number outside 0-3 leaves the active page as it was.
    pass_page = valid_page(page_number) ? page_number : before.active;
    p.found = page(pass_page);
    in_pass = true;
    record(Call{Call::ActivePage, {page_number, 0, 0, 0}}, at);
}

void keep_visual_page(int shown) {
    if (in_pass && shown == pass_page) std::swap(building, kept);
    in_pass = false;
}

void keep_call(const Call& c, Site at) {
    if (in_pass) record(c, at);
}

void keep_polygon(int n, const int* points, Site at) {
    if (!in_pass) return;
    std::vector<int>& corners = building->corners;
    const int offset = static_cast<int>(corners.size());
    const int drawn = points && n > 0 ? n : 0;
    corners.insert(corners.end(), points, points + 2 * drawn);
    record(Call{Call::Polygon, {n, offset, drawn, 0}}, at);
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
        if (c.kind == Call::ActivePage || c.kind == Call::VisualPage) continue;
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
        if (c.kind == Call::Line || c.kind == Call::Rectangle) {
            put_ints(out, c.a, 4);
        } else if (c.kind == Call::Polygon) {
            put_int(out, c.a[0]);
            if (c.a[2] > 0) out += ',';
            put_ints(out, p.corners.data() + c.a[1], 2 * c.a[2]);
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
