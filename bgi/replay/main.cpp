// bgi-replay - replays a BGI_TRACE file through the layer's rasterizer.
//
//   bgi-replay TRACE --png DIR        every shown page as DIR/000001.png, ...
//                                     (the pictures BGI_SHOTS would give);
//                                     DIR is made when it is missing and held
//                                     as BGI_SHOTS holds its folder
//   bgi-replay TRACE --time PASS [--repeat N]
//                                     median ns of pass PASS (1-based, or
//                                     "last") over N repetitions, beside a
//                                     floor that only clears the page and
//                                     SDL2's software renderer on the same calls
//   bgi-replay TRACE --pixel X,Y [--pass N]
//                                     the history of page pixel X,Y in pass
//                                     N ("last" if left out): its page, its
//                                     found colour and the columns, then one
//                                     line a write: the call's k among the
//                                     pass's drawing calls, its trace line,
//                                     the call, and the colour before ->
//                                     after by the palette's names, then by
//                                     RGB
//   bgi-replay TRACE --overdraw DIR   each pass's overdraw (how many calls
//                                     wrote each pixel) as a heat picture
//                                     DIR/000001.png, ..., its scale printed
//   bgi-replay A --diff B [--pass N] [--png DIR]
//                                     where pass N (the last of each if left
//                                     out) of trace A and of trace B part:
//                                     the call of each there (k, trace line,
//                                     the call with its colours), the counts
//                                     of same, added, removed and changed
//                                     calls and of the pixels that differ;
//                                     --png, the picture of those pixels
//   bgi-replay --help                 the usage, on standard output
//
// Options come in any order, each once (bgi/replay/options.h). Exit status
// 0 on success (for --diff: both passes show the same page; 1 when they
// differ, as with cmp and diff), 2 on bad arguments (one line saying what is
// wrong, then the usage; a pixel or pass number that is no number or out of
// range, the line alone), an unreadable trace, a trace that shows no page or
// a picture that cannot be written. A trace whose last line has no end (that
// line is not read), a pass that shows another page than it draws on, older
// pictures left in DIR and a timing that runs for more than a few seconds
// are said on stderr.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "bgi/files/outputs.h"
#include "bgi/files/png_writer.h"
#include "bgi/files/text_lines.h"
#include "bgi/record/diff.h"
#include "bgi/replay/options.h"
#include "bgi/replay/recording.h"
#include "bgi/replay/sdl_reference.h"
#include "bgi/replay/turns.h"

namespace {

using namespace bgi::replay;

// The pages the trace's calls are replayed on.
bgi::Page pages[bgi::kPageCount];

// "1 clear", "2 clears".
std::string counted(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A folder of numbered pictures is made ready as BGI_SHOTS's is: made when
// missing, held against another run, and refused where a picture would
// replace a trace being read. False, said on stderr, when it cannot be.
bool prepare_folder(const std::vector<std::string>& traces, const std::string& dir) {
    const std::string shown_dir = bgi::escaped(dir);
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure) {
        std::fprintf(stderr, "bgi-replay: cannot make folder %s: %s\n", shown_dir.c_str(), failure.message().c_str());
        return false;
    }
    for (const std::string& trace : traces) {
        if (bgi::among_pictures(trace, dir)) {
            std::fprintf(stderr, "bgi-replay: a picture in %s would replace the trace %s\n", shown_dir.c_str(),
                         bgi::escaped(trace).c_str());
            return false;
        }
    }
    std::string error;
    if (const bgi::Hold hold = bgi::hold_folder(dir, error); hold != bgi::Hold::Held) {
        if (hold == bgi::Hold::InUse)
            std::fprintf(stderr, "bgi-replay: %s is in use by another run\n", shown_dir.c_str());
        else
            std::fprintf(stderr, "bgi-replay: cannot write into %s: %s\n", shown_dir.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Older numbered pictures past the n this run wrote are said, not removed.
void say_leftovers(const std::string& dir, long long n) {
    if (const std::string note = bgi::leftovers_note(dir, n); !note.empty())
        std::fprintf(stderr, "bgi-replay: %s\n", note.c_str());
}

// The pictures go into dir as BGI_SHOTS would write them.
int write_pictures(const Recording& r, const std::string& trace, const std::string& dir) {
    if (!prepare_folder({trace}, dir)) return 2;
    State s;
    long long shown = 0;
    bool ok = true;
    replay(r, 0, r.calls.size(), s, pages, [&](const bgi::Page& p) {
        if (!ok) return;
        std::string path = bgi::shot_path(dir, ++shown), error;
        if (!bgi::write_png(path, p, error)) {
            std::fprintf(stderr, "bgi-replay: cannot write %s: %s\n", bgi::escaped(path).c_str(), error.c_str());
            ok = false;
        }
    });
    if (!ok) return 2;
    std::printf("%s written to %s\n", counted(shown, "page", "pages").c_str(), bgi::escaped(dir).c_str());
    say_leftovers(dir, shown);
    return 0;
}

// The call as its trace line gives it, and for a fillpoly the part that
// wrote last.
std::string call_words(const Recording& r, const bgi::Call& c, bgi::Write::Part part) {
    std::string words = call_name(c.kind);
    auto put = [&words](const int* v, int n) {
        for (int j = 0; j < n; ++j) words += " " + std::to_string(v[j]);
    };
    put(c.a, bgi::entry(c.kind).args);
    put(r.corners.data() + c.corners_at, 2 * c.corner_count);
    if (part == bgi::Write::Fill) words += " (its fill)";
    if (part == bgi::Write::Outline) words += " (its outline)";
    return words;
}

std::string hex(std::uint32_t rgb) {
    char text[8];
    bgi::put_hex_colour(rgb, text);
    return text;
}

// A colour as the page names it: the palette's name, else its RGB.
std::string colour_name(std::uint32_t rgb) {
    for (const bgi::PaletteColour& c : bgi::kPalette)
        if (c.rgb == rgb) return c.name;
    return "RGB " + std::to_string(rgb >> 16) + ", " + std::to_string(rgb >> 8 & 255) + ", " +
           std::to_string(rgb & 255);
}

// A pass that draws on one page and shows another: what was asked of it is
// of the page it drew on, which is said.
void say_drawing_page(std::size_t n, int drawn, int shown, const char* what) {
    if (drawn != shown)
        std::fprintf(stderr, "bgi-replay: pass %zu draws on page %d and shows page %d: %s of page %d, not of the page"
                     " shown\n", n, drawn, shown, what, drawn);
}

int pixel_history(const Recording& r, long long pass, int x, int y) {
    std::size_t begin, end;
    kept_part(r, static_cast<std::size_t>(pass), begin, end);
    State s;
    replay(r, 0, begin, s, pages, [](const bgi::Page&) {});
    const int drawn = drawing_page(r, begin, s);
    say_drawing_page(static_cast<std::size_t>(pass), drawn, shown_page(r, end, s), "the history is");
    const bgi::PassView view = pass_view(r, begin, end, s, pages);
    bgi::PixelHistory h;
    bgi::pixel_history(view, x, y, h);
    // The first line names the columns of the lines after it, which keep
    // their form: k first, the colours by RGB last.
    std::printf("pixel %d,%d of page %d in pass %lld of %zu (%s): found %s (%s), %s, each: k, trace line, call,"
                " (colours by name), colour before -> after\n",
                x, y, drawn, pass, r.shows.size(),
                counted(bgi::drawing_count(view), "drawing call", "drawing calls").c_str(), hex(h.found).c_str(),
                colour_name(h.found).c_str(), counted(static_cast<long long>(h.writes.size()), "write", "writes").c_str());
    for (const bgi::Write& w : h.writes) {
        const std::size_t i = begin + w.index;
        std::printf("%d %lld %s (%s -> %s) %s -> %s\n", w.call, r.lines[i], call_words(r, r.calls[i], w.part).c_str(),
                    colour_name(w.before).c_str(), colour_name(w.after).c_str(), hex(w.before).c_str(),
                    hex(w.after).c_str());
    }
    return 0;
}

int write_overdraw(const Recording& r, const std::string& trace, const std::string& dir) {
    if (!prepare_folder({trace}, dir)) return 2;
    State s;
    static bgi::Page heat;
    std::size_t done = 0;  // the calls replayed so far
    for (std::size_t n = 1; n <= r.shows.size(); ++n) {
        std::size_t begin, end;
        kept_part(r, n, begin, end);
        replay(r, done, begin, s, pages, [](const bgi::Page&) {});
        done = begin;
        say_drawing_page(n, drawing_page(r, begin, s), shown_page(r, end, s), "its overdraw is");
        const bgi::Overdraw o = bgi::overdraw(pass_view(r, begin, end, s, pages));
        bgi::heat_picture(o, heat);
        std::string path = bgi::shot_path(dir, static_cast<long long>(n)), error;
        if (!bgi::write_png(path, heat, error)) {
            std::fprintf(stderr, "bgi-replay: cannot write %s: %s\n", bgi::escaped(path).c_str(), error.c_str());
            return 2;
        }
        std::printf("pass %zu: %s written, at most %s on one pixel\n", n,
                    counted(o.writes, "pixel", "pixels").c_str(), counted(o.most, "call", "calls").c_str());
    }
    std::printf("%s written to %s; the scale, calls a pixel:", counted(static_cast<long long>(r.shows.size()),
                                                                      "picture", "pictures").c_str(),
                bgi::escaped(dir).c_str());
    for (int c = 0; c < bgi::kHeatSteps; ++c)
        std::printf(" %d%s %s", c, c + 1 == bgi::kHeatSteps ? " and more" : "", hex(bgi::heat_rgb(c)).c_str());
    std::printf("\n");
    say_leftovers(dir, static_cast<long long>(r.shows.size()));
    return 0;
}

// ---- --diff ------------------------------------------------------------------------

// One side of a comparison: a trace, the pass asked of it (from 1), and
// that pass's calls as the page keeps them, from its setactivepage to its
// setvisualpage.
struct Side {
    const Recording& r;
    const std::string& name;
    std::size_t pass, begin = 0, end = 0;
    Side(const Recording& trace, const std::string& path, long long n)
        : r(trace), name(path), pass(static_cast<std::size_t>(n)) {
        kept_part(r, pass, begin, end);
    }
};

// One side's line where the passes part: mark ('<' for the first trace,
// '>' for the second, as diff writes them), k, the trace line and the call
// with the colours it draws with ("< 3 27 fillpoly 4 ..., colour 15, fill 1
// 4"); past the pass's last drawing call, '-' and its setvisualpage.
void say_parting(char mark, const Side& s, const std::vector<bgi::CallDiff::Words>& words, int k) {
    if (k > static_cast<int>(words.size())) {
        std::printf("%c - %lld %s (the end of the pass)\n", mark, s.r.lines[s.end],
                    call_words(s.r, s.r.calls[s.end], bgi::Write::Whole).c_str());
        return;
    }
    // The pass's k-th drawing call.
    std::size_t i = s.begin;
    for (int seen = 0;; ++i)
        if (bgi::is_drawing(s.r.calls[i].kind) && ++seen == k) break;
    const bgi::CallDiff::Words& w = words[k - 1];
    const bgi::Inks inks = bgi::entry(w.call.kind).inks;
    std::string colours;
    if (inks != bgi::Inks::None) colours = ", colour " + std::to_string(w.colour);
    if (inks == bgi::Inks::ColourAndFill)
        colours += ", fill " + std::to_string(w.fill_pattern) + " " + std::to_string(w.fill_colour);
    std::printf("%c %d %lld %s%s\n", mark, k, s.r.lines[i], call_words(s.r, s.r.calls[i], bgi::Write::Whole).c_str(),
                colours.c_str());
}

// The pass of a against the pass of b: the first line says which, then
// where they part, the counts of the alignment and of the pixels that
// differ between the pages the two passes show; with dir, the picture of
// those pixels as dir/000001.png.
int diff_passes(const Side& a, const Side& b, const std::string& dir) {
    if (!dir.empty() && !prepare_folder({a.name, b.name}, dir)) return 2;
    // Each trace drawn on its own pages, up to its pass.
    bgi::Page* a_pages = pages;
    static bgi::Page b_pages[bgi::kPageCount];
    State as, bs;
    replay(a.r, 0, a.begin, as, a_pages, [](const bgi::Page&) {});
    replay(b.r, 0, b.begin, bs, b_pages, [](const bgi::Page&) {});
    bgi::CallDiff d;
    bgi::align_calls(pass_view(a.r, a.begin, a.end, as, a_pages), pass_view(b.r, b.begin, b.end, bs, b_pages), d);

    std::printf("pass %zu of %zu of %s against pass %zu of %zu of %s, %zu and %s; ", a.pass, a.r.shows.size(),
                bgi::escaped(a.name).c_str(), b.pass, b.r.shows.size(), bgi::escaped(b.name).c_str(),
                d.a_words.size(),
                counted(static_cast<long long>(d.b_words.size()), "drawing call", "drawing calls").c_str());
    if (d.first == 0) {
        std::printf("the drawing calls are the same\n");
    } else {
        std::printf("where they part, each: k, trace line, call\n");
        say_parting('<', a, d.a_words, d.first);
        say_parting('>', b, d.b_words, d.first);
    }
    std::printf("calls: %lld same, %lld added, %lld removed, %lld changed\n", d.same, d.added, d.removed, d.changed);

    // The pages the passes show, after their setvisualpage.
    replay(a.r, a.begin, a.end + 1, as, a_pages, [](const bgi::Page&) {});
    replay(b.r, b.begin, b.end + 1, bs, b_pages, [](const bgi::Page&) {});
    static bgi::Page picture;
    const bgi::PixelDiff p = bgi::difference_picture(a_pages[as.visual], b_pages[bs.visual], picture);
    if (p.count == 0)
        std::printf("pixels: none differ\n");
    else
        std::printf("pixels: %lld differ, from %d,%d to %d,%d\n", p.count, p.left, p.top, p.right, p.bottom);

    if (!dir.empty()) {
        std::string path = bgi::shot_path(dir, 1), error;
        if (!bgi::write_png(path, picture, error)) {
            std::fprintf(stderr, "bgi-replay: cannot write %s: %s\n", bgi::escaped(path).c_str(), error.c_str());
            return 2;
        }
        std::printf("the difference written to %s: the second pass's page dimmed, the pixels that differ in %s\n",
                    bgi::escaped(path).c_str(), hex(bgi::kDifferenceMark).c_str());
        say_leftovers(dir, 1);
    }
    return p.count == 0 ? 0 : 1;
}

// The drawing calls of a tally by their names, in the table's order, those
// the pass makes none of left out: "clearviewport 1, line 4952, fillpoly 2450".
std::string drawing_calls(const Tally& t) {
    std::string words;
    for (const bgi::CallEntry& e : bgi::kCalls) {
        if (e.does != bgi::Does::Draws || t.counts[e.kind] == 0) continue;
        words += (words.empty() ? "" : ", ") + std::string(e.name) + " " + std::to_string(t.counts[e.kind]);
    }
    return words.empty() ? "no drawing call" : words;
}

// "40 s", "12 min", "3.5 h".
std::string in_words(double seconds) {
    char text[32];
    if (seconds < 120) std::snprintf(text, sizeof text, "%.0f s", seconds);
    else if (seconds < 7200) std::snprintf(text, sizeof text, "%.0f min", seconds / 60);
    else std::snprintf(text, sizeof text, "%.1f h", seconds / 3600);
    return text;
}

// A timing that runs for more than a few seconds says how far it is and how
// long it has to go: on a terminal a line kept up to date, elsewhere one
// line with the estimate. Both say how to cut it.
class TimingProgress {
public:
    explicit TimingProgress(long long repeat) : repeat_(repeat), terminal_(::isatty(STDERR_FILENO) == 1) {}
    // Ends the kept-up line, so that the report starts on its own.
    void finish() {
        if (terminal_ && said_) std::fputs("\n", stderr);
        said_ = false;
    }

    void operator()(long long done, long long total) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        if (elapsed < kQuiet || done == total || (said_ && (!terminal_ || elapsed - last_ < 1))) return;
        last_ = elapsed;
        const double left = elapsed / static_cast<double>(done) * static_cast<double>(total - done);
        // The repetitions that would take about a minute in all, for the hint.
        const long long fewer = std::max(1LL, static_cast<long long>(static_cast<double>(repeat_) * 60 /
                                                                       (elapsed + left)));
        std::fprintf(stderr, "%sbgi-replay: timing, %lld of %lld passes, about %s left; --repeat %lld takes about"
                     " a minute%s", terminal_ ? "\r" : "", done, total, in_words(left).c_str(),
                     std::min(fewer, repeat_), terminal_ ? "\033[K" : "\n");
        said_ = true;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr double kQuiet = 3;  // seconds before a word is said
    long long repeat_;
    bool terminal_;
    Clock::time_point start_ = Clock::now();
    double last_ = 0;
    bool said_ = false;
};

int time_pass(const Recording& r, long long pass, long long repeat) {
    const std::size_t begin = pass == 1 ? 0 : r.shows[pass - 2] + 1;
    const std::size_t end = r.shows[pass - 1] + 1;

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
    TimingProgress progress(repeat);
    const std::vector<long long> m = time_in_turns(
        {[&] { bgi::clear_page(active); },
         [&] {
             State s = start;
             replay(r, begin, end, s, pages, [](const bgi::Page&) {});
         },
         [&] { sdl.draw(r, begin, end, start); }},
        repeat, std::ref(progress));
    progress.finish();
    const long long f = m[0], o = m[1], q = m[2];
    std::printf("pass %lld of %zu: %s\n", pass, r.shows.size(), drawing_calls(tally(r, begin, end)).c_str());
    std::printf("median ns per pass over %s:\n", counted(repeat, "repetition", "repetitions").c_str());
    std::printf("  floor (clear only)  %10lld\n", f);
    std::printf("  ours                %10lld   ours/floor %6.2f\n", o, static_cast<double>(o) / f);
    std::printf("  SDL software        %10lld   SDL/ours   %6.2f\n", q, static_cast<double>(q) / o);
    return 0;
}

// Reads the trace at path into r, saying on stderr what it lacks; false,
// said, when it cannot be read. named: the polygons' warning names the trace
// too, for a command that reads two.
bool read_recording(const std::string& path, Recording& r, bool named) {
    std::string error;
    if (!read_trace_file(path, r, error)) {
        std::fprintf(stderr, "bgi-replay: %s\n", error.c_str());
        return false;
    }
    const std::string in = named ? bgi::escaped(path) + ": " : "";
    if (r.truncated_polygons == 1)
        std::fprintf(stderr, "bgi-replay: %s1 polygon was traced with only its first corners\n", in.c_str());
    else if (r.truncated_polygons > 1)
        std::fprintf(stderr, "bgi-replay: %s%lld polygons were traced with only their first corners\n", in.c_str(),
                     r.truncated_polygons);
    if (r.cut)
        std::fprintf(stderr, "bgi-replay: %s:%lld: the last line has no line end; the trace may have been cut, so"
                     " that line is not read\n",
                     bgi::escaped(path).c_str(), r.cut);
    return true;
}

// Whether the trace at path shows a page: one that shows none (an empty
// one, or a run stopped before its first pass) has nothing for any of the
// answers, and is said alike, with what was to be done (what: "time").
bool shows_a_page(const Recording& r, const std::string& path, const char* what) {
    if (!r.shows.empty()) return true;
    std::fprintf(stderr, "bgi-replay: %s shows no page, so it has no pass to %s\n", bgi::escaped(path).c_str(), what);
    return false;
}

// The pass asked of the trace at path (0: its last) into pass; false, said,
// when it has no such pass.
bool find_pass(const Recording& r, const std::string& path, long long asked, long long& pass) {
    const long long passes = static_cast<long long>(r.shows.size());
    pass = asked == 0 ? passes : asked;
    if (pass <= passes) return true;
    std::fprintf(stderr, "bgi-replay: %s has %s, no pass %lld\n", bgi::escaped(path).c_str(),
                 counted(passes, "pass", "passes").c_str(), pass);
    return false;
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

    const bool diff = !o.diff_trace.empty();
    Recording r;
    if (!read_recording(o.trace, r, diff)) return 2;
    if (diff) {
        Recording other;
        long long a = 0, b = 0;
        if (!read_recording(o.diff_trace, other, true) || !shows_a_page(r, o.trace, "compare") ||
            !shows_a_page(other, o.diff_trace, "compare") || !find_pass(r, o.trace, o.history_pass, a) ||
            !find_pass(other, o.diff_trace, o.history_pass, b))
            return 2;
        return diff_passes(Side(r, o.trace, a), Side(other, o.diff_trace, b), o.png_dir);
    }
    const char* const what = !o.png_dir.empty()        ? "draw"
                             : !o.overdraw_dir.empty() ? "count"
                             : o.pixel                 ? "look into"
                                                       : "time";
    if (!shows_a_page(r, o.trace, what)) return 2;
    if (!o.png_dir.empty()) return write_pictures(r, o.trace, o.png_dir);
    if (!o.overdraw_dir.empty()) return write_overdraw(r, o.trace, o.overdraw_dir);

    long long pass = 0;
    if (!find_pass(r, o.trace, o.pixel ? o.history_pass : o.pass, pass)) return 2;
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
