// bgi-replay - replays a BGI_TRACE file through the layer's rasterizer.
//
//   bgi-replay TRACE --png DIR        every shown page as DIR/000001.png, ...
//                                     (the pictures BGI_SHOTS would give);
//                                     DIR is made when it is missing
//   bgi-replay TRACE --time PASS [--repeat N]
//                                     median ns of pass PASS (1-based, or
//                                     "last") over N repetitions, beside a
//                                     floor that only clears the page and
//                                     SDL2's software renderer on the same calls
//   bgi-replay TRACE --pixel X,Y [--pass N]
//                                     the history of page pixel X,Y in pass
//                                     N (the last if left out): its found
//                                     colour, then one line a write: the
//                                     call's k among the pass's drawing
//                                     calls, its trace line, the call, and
//                                     the colour before -> after
//   bgi-replay TRACE --overdraw DIR   each pass's overdraw (how many calls
//                                     wrote each pixel) as a heat picture
//                                     DIR/000001.png, ..., its scale printed
//   bgi-replay --help                 the usage, on standard output
//
// Options come in any order (bgi/replay/options.h). Exit status 0 on
// success, 2 on bad arguments (one line saying what is wrong, then the
// usage; a pixel or pass number that is no number or out of range, the line
// alone), an unreadable trace or a picture that cannot be written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bgi/record/png_writer.h"
#include "bgi/replay/options.h"
#include "bgi/replay/recording.h"
#include "bgi/replay/sdl_reference.h"
#include "bgi/replay/turns.h"

namespace {

using namespace bgi::replay;

// "1 clear", "2 clears".
std::string counted(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int write_pictures(const Recording& r, const std::string& dir) {
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure) {
        std::fprintf(stderr, "bgi-replay: cannot make folder %s: %s\n", dir.c_str(), failure.message().c_str());
        return 2;
    }
    State s;
    long long shown = 0;
    bool ok = true;
    replay(r, 0, r.calls.size(), s, &bgi::page(0), [&](const bgi::Page& p) {
        if (!ok) return;
        std::string path = bgi::shot_path(dir, ++shown), error;
        if (!bgi::write_png(path, p, error)) {
            std::fprintf(stderr, "bgi-replay: cannot write %s: %s\n", path.c_str(), error.c_str());
            ok = false;
        }
    });
    if (!ok) return 2;
    std::printf("%s written to %s\n", counted(shown, "page", "pages").c_str(), dir.c_str());
    return 0;
}

// The call as its trace line gives it, and for a fillpoly the part that
// wrote last.
std::string call_words(const Recording& r, const bgi::Call& c, bgi::Write::Part part) {
    std::string words = call_name(c.kind);
    auto put = [&words](const int* v, int n) {
        for (int j = 0; j < n; ++j) words += " " + std::to_string(v[j]);
    };
    if (c.kind == bgi::Call::Line || c.kind == bgi::Call::Rectangle) put(c.a, 4);
    if (c.kind == bgi::Call::Polygon) {
        put(c.a, 1);
        put(r.corners.data() + c.a[1], 2 * c.a[2]);
    }
    if (part == bgi::Write::Fill) words += " (its fill)";
    if (part == bgi::Write::Outline) words += " (its outline)";
    return words;
}

std::string hex(std::uint32_t rgb) {
    char text[8];
    bgi::put_hex_colour(rgb, text);
    return text;
}

int pixel_history(const Recording& r, long long pass, int x, int y) {
    std::size_t begin, end;
    kept_part(r, static_cast<std::size_t>(pass), begin, end);
    State s;
    bgi::Page* pages = &bgi::page(0);
    replay(r, 0, begin, s, pages, [](const bgi::Page&) {});
    const bgi::PassView view = pass_view(r, begin, end, s, pages);
    bgi::PixelHistory h;
    bgi::pixel_history(view, x, y, h);
    std::printf("pixel %d,%d in pass %lld of %zu (%s): found %s, %s\n", x, y, pass, r.shows.size(),
                counted(bgi::drawing_count(view), "drawing call", "drawing calls").c_str(), hex(h.found).c_str(),
                counted(static_cast<long long>(h.writes.size()), "write", "writes").c_str());
    for (const bgi::Write& w : h.writes) {
        const std::size_t i = begin + w.index;
        std::printf("%d %lld %s %s -> %s\n", w.call, r.lines[i], call_words(r, r.calls[i], w.part).c_str(),
                    hex(w.before).c_str(), hex(w.after).c_str());
    }
    return 0;
}

int write_overdraw(const Recording& r, const std::string& dir) {
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure) {
        std::fprintf(stderr, "bgi-replay: cannot make folder %s: %s\n", dir.c_str(), failure.message().c_str());
        return 2;
    }
    State s;
    bgi::Page* pages = &bgi::page(0);
    static bgi::Page heat;
    std::size_t done = 0;  // the calls replayed so far
    for (std::size_t n = 1; n <= r.shows.size(); ++n) {
        std::size_t begin, end;
        kept_part(r, n, begin, end);
        replay(r, done, begin, s, pages, [](const bgi::Page&) {});
        done = begin;
        const bgi::Overdraw o = bgi::overdraw(pass_view(r, begin, end, s, pages));
        bgi::heat_picture(o, heat);
        char name[32];
        std::snprintf(name, sizeof name, "/%06zu.png", n);
        std::string path = dir + name, error;
        if (!bgi::write_png(path, heat, error)) {
            std::fprintf(stderr, "bgi-replay: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        std::printf("pass %zu: %s written, at most %s on one pixel\n", n,
                    counted(o.writes, "pixel", "pixels").c_str(), counted(o.most, "call", "calls").c_str());
    }
    std::printf("%s written to %s; the scale, calls a pixel:", counted(static_cast<long long>(r.shows.size()),
                                                                      "picture", "pictures").c_str(), dir.c_str());
    for (int c = 0; c < bgi::kHeatSteps; ++c)
        std::printf(" %d%s %s", c, c + 1 == bgi::kHeatSteps ? " and more" : "", hex(bgi::heat_rgb(c)).c_str());
    std::printf("\n");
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
    std::printf("pass %lld of %zu: %s, %s, %s, %s\n", pass, r.shows.size(),
                counted(t.lines, "line", "lines").c_str(), counted(t.rectangles, "rectangle", "rectangles").c_str(),
                counted(t.polygons, "polygon", "polygons").c_str(), counted(t.clears, "clear", "clears").c_str());
    std::printf("median ns per pass over %s:\n", counted(repeat, "repetition", "repetitions").c_str());
    std::printf("  floor (clear only)  %10lld\n", f);
    std::printf("  ours                %10lld   ours/floor %6.2f\n", o, static_cast<double>(o) / f);
    std::printf("  SDL software        %10lld   SDL/ours   %6.2f\n", q, static_cast<double>(q) / o);
    return 0;
}

int run(int argc, char** argv) {
    Options o;
    std::string error;
    if (!read_options(argc, argv, o, error)) {
        std::fprintf(stderr, "bgi-replay: %s\n%s", error.c_str(), o.bad_number ? "" : kUsage);
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    Recording r;
    if (!read_trace_file(o.trace, r, error)) {
        std::fprintf(stderr, "bgi-replay: %s\n", error.c_str());
        return 2;
    }
    if (r.truncated_polygons == 1)
        std::fprintf(stderr, "bgi-replay: 1 polygon was traced with only its first corners\n");
    else if (r.truncated_polygons > 1)
        std::fprintf(stderr, "bgi-replay: %lld polygons were traced with only their first corners\n",
                     r.truncated_polygons);
    if (!o.png_dir.empty()) return write_pictures(r, o.png_dir);
    if (!o.overdraw_dir.empty()) return write_overdraw(r, o.overdraw_dir);

    const long long passes = static_cast<long long>(r.shows.size());
    const long long asked = o.pixel ? o.history_pass : o.pass;
    const long long pass = asked == 0 ? passes : asked;
    if (passes == 0) {
        std::fprintf(stderr, "bgi-replay: %s shows no page, so it has no pass to %s\n", o.trace.c_str(),
                     o.pixel ? "look into" : "time");
        return 2;
    }
    if (pass > passes) {
        std::fprintf(stderr, "bgi-replay: %s has %s, no pass %lld\n", o.trace.c_str(),
                     counted(passes, "pass", "passes").c_str(), pass);
        return 2;
    }
    if (o.pixel) return pixel_history(r, pass, o.x, o.y);
    return time_pass(r, pass, o.repeat);
}

}  // namespace

// A report that cannot be written (standard output on a full disk) fails
// the run too.
int main(int argc, char** argv) {
    const int status = run(argc, argv);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "bgi-replay: cannot write the standard output: %s\n", std::strerror(errno));
        return 2;
    }
    return status;
}
