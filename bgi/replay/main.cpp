// bgi-replay - replays a BGI_TRACE file through the layer's rasterizer.
//
//   bgi-replay TRACE --png DIR        every shown page as DIR/000001.png, ...
//                                     (the pictures BGI_SHOTS would give)
//   bgi-replay TRACE --time PASS [--repeat N]
//                                     median ns of pass PASS (1-based, or
//                                     "last") over N repetitions, beside a
//                                     floor that only clears the page and
//                                     SDL2's software renderer on the same calls
//
// Exit status 0 on success, 2 on bad arguments, an unreadable trace or a
// picture that cannot be written.
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bgi/png_writer.h"
#include "bgi/replay/recording.h"
#include "bgi/replay/sdl_reference.h"
#include "bgi/replay/turns.h"

namespace {

using namespace bgi::replay;

int usage() {
    std::fprintf(stderr,
                 "usage: bgi-replay TRACE --png DIR\n"
                 "       bgi-replay TRACE --time PASS [--repeat N]   (PASS: 1-based, or 'last')\n");
    return 2;
}

bool parse_count(const char* s, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (errno || end == s || *end || v < 1) return false;
    out = v;
    return true;
}

int write_pictures(const Recording& r, const std::string& dir) {
    State s;
    long long shown = 0;
    bool ok = true;
    replay(r, 0, r.calls.size(), s, &bgi::page(0), [&](const bgi::Page& p) {
        if (!ok) return;
        char name[32];
        std::snprintf(name, sizeof name, "/%06lld.png", ++shown);
        std::string path = dir + name, error;
        if (!bgi::write_png(path, p, error)) {
            std::fprintf(stderr, "bgi-replay: cannot write %s: %s\n", path.c_str(), error.c_str());
            ok = false;
        }
    });
    if (!ok) return 2;
    std::printf("%lld pages written to %s\n", shown, dir.c_str());
    return 0;
}

int time_pass(const Recording& r, long long pass, long long repeat) {
    const std::size_t begin = pass == 1 ? 0 : r.shows[pass - 2] + 1;
    const std::size_t end = r.shows[pass - 1] + 1;
    bgi::Page* pages = &bgi::page(0);

    // The state the pass starts from: every call before it, once.
    State start;
    replay(r, 0, begin, start, pages, [](const bgi::Page&) {});

    SdlReference sdl;
    std::string error;
    if (!sdl.open(r, error)) {
        std::fprintf(stderr, "bgi-replay: %s\n", error.c_str());
        return 2;
    }

    bgi::Page& active = pages[start.active];
    const std::vector<long long> m = time_in_turns(
        {[&] { bgi::clear_page(active); },
         [&] {
             State s = start;
             replay(r, begin, end, s, pages, [](const bgi::Page&) {});
         },
         [&] { sdl.draw(r, begin, end, start); }},
        repeat);
    const long long f = m[0], o = m[1], q = m[2];
    const Tally t = tally(r, begin, end);
    std::printf("pass %lld of %zu: %lld lines, %lld rectangles, %lld polygons, %lld clears\n", pass,
                r.shows.size(), t.lines, t.rectangles, t.polygons, t.clears);
    std::printf("median ns per pass over %lld repetitions:\n", repeat);
    std::printf("  floor (clear only)  %10lld\n", f);
    std::printf("  ours                %10lld   ours/floor %6.2f\n", o, static_cast<double>(o) / f);
    std::printf("  SDL software        %10lld   SDL/ours   %6.2f\n", q, static_cast<double>(q) / o);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string trace = argv[1];
    std::string png_dir, pass_word;
    long long repeat = 300;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (flag == "--png") png_dir = value;
        else if (flag == "--time") pass_word = value;
        else if (flag == "--repeat" && parse_count(value, repeat)) {}
        else return usage();
    }
    if (png_dir.empty() == pass_word.empty()) return usage();

    std::ifstream in(trace);
    if (!in) {
        std::fprintf(stderr, "bgi-replay: cannot read %s: %s\n", trace.c_str(), std::strerror(errno));
        return 2;
    }
    Recording r;
    std::string error;
    if (!read_trace(in, trace, r, error)) {
        std::fprintf(stderr, "bgi-replay: %s\n", error.c_str());
        return 2;
    }
    if (r.truncated_polygons > 0)
        std::fprintf(stderr, "bgi-replay: %lld polygons were traced with only their first corners\n",
                     r.truncated_polygons);
    if (!png_dir.empty()) return write_pictures(r, png_dir);

    long long pass = static_cast<long long>(r.shows.size());
    if (pass_word != "last" && !parse_count(pass_word.c_str(), pass)) return usage();
    if (pass < 1 || pass > static_cast<long long>(r.shows.size())) {
        std::fprintf(stderr, "bgi-replay: %s has %zu passes, no pass %s\n", trace.c_str(), r.shows.size(),
                     pass_word.c_str());
        return 2;
    }
    return time_pass(r, pass, repeat);
}
