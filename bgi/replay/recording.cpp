#include "bgi/replay/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <new>

#include "bgi/backends/script_reader.h"
#include "bgi/files/trace.h"

namespace bgi::replay {

namespace {

// The entry of a trace line's call in the calls' table (calls.h), or null
// for a word that names no call.
const CallEntry* entry_named(std::string_view word) {
    for (const CallEntry& e : kCalls)
        if (word == e.name) return &e;
    return nullptr;
}

}  // namespace

bool read_trace(LineReader& in, const std::string& name, Recording& out, std::string& error) {
    std::vector<long long> args;
    std::string_view line;
    const std::string shown = escaped(name);
    auto fail = [&](const std::string& why) {
        error = shown + ":" + std::to_string(in.number()) + ": " + why;
        return false;
    };
    try {
        while (in.next(line)) {
            // A last line without its end is a trace cut while it was
            // written (a full disk, a file-size limit): its call may be cut
            // short too, so the trace is read up to the line before it.
            if (in.cut()) {
                out.cut = in.number();
                break;
            }
            std::string_view rest = line, word;
            if (!next_word(rest, word)) continue;
            const CallEntry* const e = entry_named(word);
            // A line the script reader takes (a comment, `down 300 300`) is
            // a script given in place of a trace.
            if (!e && word != kEventLine && word[0] != '#' && !parse_script(std::string(line), name).error.empty())
                return fail("unknown call " + quoted(word));
            if (!e && word != kEventLine)
                return fail("this looks like a script, not a trace: " + quoted(word) +
                            " starts a line of the script language, which a program reads through BGI_SCRIPT;"
                            " bgi-replay reads the trace a run writes through BGI_TRACE");
            // Input and set-up lines, whatever their arguments: no page
            // keeps anything of them.
            if (!e || e->does == Does::Nothing) continue;

            args.clear();
            for (std::string_view arg; next_word(rest, arg);) {
                long long v;
                const char* const end = arg.data() + arg.size();
                const auto [next, ec] = std::from_chars(arg.data(), end, v);
                if (ec != std::errc() || next != end || v < INT_MIN || v > INT_MAX)
                    return fail("arguments must be integers from -2147483648 to 2147483647, not " + quoted(arg));
                args.push_back(v);
            }
            const long long arity = e->args;
            if (e->corners && args.empty()) return fail(quoted(word) + " needs its count");
            if (!e->corners && static_cast<long long>(args.size()) != arity)
                return fail(quoted(word) + " takes " + std::to_string(arity) +
                            (arity == 1 ? " argument" : " arguments"));

            Call c{e->kind};
            for (long long i = 0; i < arity; ++i) c.a[i] = static_cast<int>(args[i]);
            if (e->corners) {
                // In 64 bits: the count may be anything an int holds, the
                // corners in whole pairs as many as the line holds (the
                // layer traces at most kMostTracedCorners of them).
                const long long count = args[0];
                const long long given = static_cast<long long>(args.size() - arity) / 2;
                const int drawn = corners_drawn(count, given);
                if (static_cast<long long>(out.corners.size()) + 2LL * drawn > INT_MAX)
                    return fail("more corners than one replay holds (" + std::to_string(INT_MAX / 2) + ")");
                c.corners_at = static_cast<int>(out.corners.size());
                c.corner_count = drawn;
                out.corners.insert(out.corners.end(), args.begin() + arity, args.begin() + arity + 2 * drawn);
                if (count > 0 && given > 0 && given < count) ++out.truncated_polygons;
            }
            if (c.kind == Call::VisualPage) out.shows.push_back(out.calls.size());
            out.calls.push_back(c);
            out.lines.push_back(in.number());
        }
    } catch (const std::bad_alloc&) {
        // What was read goes first, so that the message can be made.
        out = Recording{};
        args = {};
        error = "cannot read " + shown + ": the memory ran out at line " + std::to_string(in.number());
        return false;
    }
    if (in.too_long()) return fail(in.error());
    if (!in.error().empty()) return error = "cannot read " + shown + ": " + in.error(), false;
    return true;
}

bool read_trace_file(const std::string& path, Recording& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return error = "cannot read " + escaped(path) + ": " + std::strerror(errno), false;
    LineReader in(fd, kLongestLine);
    const bool ok = read_trace(in, path, out, error);
    ::close(fd);
    return ok;
}

void kept_part(const Recording& r, std::size_t n, std::size_t& begin, std::size_t& end) {
    begin = n == 1 ? 0 : r.shows[n - 2] + 1;
    end = r.shows[n - 1];
    for (std::size_t i = end; i-- > begin;)
        if (r.calls[i].kind == Call::ActivePage) {
            begin = i;
            break;
        }
}

int drawing_page(const Recording& r, std::size_t begin, const State& s) {
    const Call& c = r.calls[begin];
    return c.kind == Call::ActivePage && valid_page(c.a[0]) ? c.a[0] : s.active;
}

int shown_page(const Recording& r, std::size_t end, const State& s) {
    const int page = r.calls[end].a[0];
    return valid_page(page) ? page : s.visual;
}

PassView pass_view(const Recording& r, std::size_t begin, std::size_t end, const State& s, const Page* pages) {
    const int found = begin < end ? drawing_page(r, begin, s) : s.active;
    return PassView{r.calls.data() + begin, end - begin, r.corners.data(), s, &pages[found]};
}

Tally tally(const Recording& r, std::size_t begin, std::size_t end) {
    Tally t;
    for (std::size_t i = begin; i < end; ++i) ++t.counts[r.calls[i].kind];
    return t;
}

}  // namespace bgi::replay
