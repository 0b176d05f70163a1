#include "bgi/replay/recording.h"

#include <charconv>
#include <cstring>

namespace bgi::replay {

namespace {

struct Known {
    const char* name;
    int kind;   // a Call::Kind, or -1 for a line that draws nothing
    int args;   // exact count, or -1 for any
};

constexpr Known kKnown[] = {
    {"setactivepage", Call::ActivePage, 1}, {"setvisualpage", Call::VisualPage, 1},
    {"clearviewport", Call::Clear, 0},      {"setcolor", Call::Colour, 1},
    {"setfillstyle", Call::FillStyle, 2},   {"line", Call::Line, 4},
    {"rectangle", Call::Rectangle, 4},      {"fillpoly", Call::Polygon, -1},
    {"initwindow", -1, -1},                 {"registermousehandler", -1, -1},
    {"kbhit", -1, -1},                      {"event", -1, -1},
};

}  // namespace

bool read_trace(std::istream& in, const std::string& name, Recording& out, std::string& error) {
    std::string text;
    std::vector<long long> args;
    for (long long number = 1; std::getline(in, text); ++number) {
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        const char* p = text.data();
        const char* end = p + text.size();
        const char* word_end = static_cast<const char*>(std::memchr(p, ' ', text.size()));
        if (!word_end) word_end = end;
        const std::string_view word(p, static_cast<size_t>(word_end - p));
        if (word.empty()) continue;
        const Known* known = nullptr;
        for (const Known& k : kKnown)
            if (word == k.name) known = &k;
        if (!known) return fail("unknown call '" + std::string(word) + "'");
        if (known->kind < 0) continue;

        args.clear();
        for (p = word_end; p < end;) {
            if (*p != ' ') return fail("arguments must be integers separated by one blank");
            long long v;
            auto [next, ec] = std::from_chars(p + 1, end, v);
            if (ec != std::errc() || v < INT32_MIN || v > INT32_MAX)
                return fail("arguments must be integers separated by one blank");
            args.push_back(v);
            p = next;
        }
        if (known->args >= 0 && static_cast<int>(args.size()) != known->args)
            return fail("'" + std::string(word) + "' takes " + std::to_string(known->args) +
                        (known->args == 1 ? " argument" : " arguments"));

        Call c{};
        c.kind = static_cast<Call::Kind>(known->kind);
        if (c.kind == Call::Polygon) {
            if (args.empty()) return fail("'fillpoly' needs its count");
            c.a[0] = static_cast<int>(args[0]);
            c.a[1] = static_cast<int>(out.corners.size());
            // Corners in whole pairs; the layer traces at most 2048 of them.
            const std::size_t given = (args.size() - 1) & ~std::size_t{1};
            c.a[2] = static_cast<int>(given);
            for (std::size_t i = 1; i <= given; ++i) out.corners.push_back(static_cast<int>(args[i]));
            if (c.a[0] > 0 && given > 0 && given < 2 * static_cast<std::size_t>(c.a[0])) ++out.truncated_polygons;
        } else {
            for (std::size_t i = 0; i < args.size(); ++i) c.a[i] = static_cast<int>(args[i]);
        }
        if (c.kind == Call::VisualPage) out.shows.push_back(out.calls.size());
        out.calls.push_back(c);
    }
    return true;
}

Tally tally(const Recording& r, std::size_t begin, std::size_t end) {
    Tally t;
    for (std::size_t i = begin; i < end; ++i) {
        switch (r.calls[i].kind) {
            case Call::Line: ++t.lines; break;
            case Call::Rectangle: ++t.rectangles; break;
            case Call::Polygon: ++t.polygons; break;
            case Call::Clear: ++t.clears; break;
            default: break;
        }
    }
    return t;
}

}  // namespace bgi::replay
