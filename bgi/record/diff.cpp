// diff.cpp - two passes' drawing calls aligned by a shortest edit script,
// and the picture of where two pages differ.
#include "bgi/record/diff.h"

#include <algorithm>
#include <tuple>

#include "bgi/record/json.h"

namespace bgi {

namespace {

using Words = CallDiff::Words;

// Pass p's drawing calls in words, each with the colours it draws with.
void put_words(const PassView& p, std::vector<Words>& out) {
    out.clear();
    CallState s = p.start;
    for (std::size_t i = 0; i < p.count; ++i) {
        const Call& c = p.calls[i];
        if (!is_drawing(c.kind)) {
            apply(c, nullptr, s, nullptr);  // state calls touch no page
            continue;
        }
        const CallEntry& e = entry(c.kind);
        Words w{Call{c.kind}, nullptr, 0, 0, 0};
        std::copy(c.a, c.a + e.args, w.call.a);
        if (e.corners) {
            // How many corners it has; where they lie in the pool is no
            // part of the call.
            w.call.corner_count = c.corner_count;
            w.corners = p.corners + c.corners_at;
        }
        if (e.inks != Inks::None) w.colour = s.colour;
        if (e.inks == Inks::ColourAndFill) w.fill_pattern = s.fill_pattern, w.fill_colour = s.fill_colour;
        out.push_back(w);
    }
}

bool same_words(const Words& x, const Words& y) {
    return x.call.kind == y.call.kind && std::equal(x.call.a, x.call.a + 4, y.call.a) &&
           x.call.corner_count == y.call.corner_count && x.colour == y.colour &&
           x.fill_pattern == y.fill_pattern && x.fill_colour == y.fill_colour &&
           std::equal(x.corners, x.corners + 2 * x.call.corner_count, y.corners);
}

// A strict order of calls in words, in which same_words are equal: for a
// sort, and a search in it.
bool words_before(const Words& x, const Words& y) {
    const auto key = [](const Words& w) {
        return std::tie(w.call.kind, w.call.a[0], w.call.a[1], w.call.a[2], w.call.a[3], w.call.corner_count, w.colour,
                        w.fill_pattern, w.fill_colour);
    };
    if (key(x) != key(y)) return key(x) < key(y);
    return std::lexicographical_compare(x.corners, x.corners + 2 * x.call.corner_count, y.corners,
                                        y.corners + 2 * y.call.corner_count);
}

// Into kept, the index of each of calls [from, to) of words that calls
// [others_from, others_to) of others also have; into sorted, the indices of
// those in the order of words_before.
void keep_shared(const std::vector<Words>& words, int from, int to, const std::vector<Words>& others,
                 int others_from, int others_to, std::vector<int>& sorted, std::vector<int>& kept) {
    sorted.clear();
    for (int j = others_from; j < others_to; ++j) sorted.push_back(j);
    std::sort(sorted.begin(), sorted.end(), [&](int i, int j) { return words_before(others[i], others[j]); });
    kept.clear();
    for (int i = from; i < to; ++i) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), i,
                                         [&](int j, int) { return words_before(others[j], words[i]); });
        if (at != sorted.end() && same_words(others[*at], words[i])) kept.push_back(i);
    }
}

// One alignment: the two lists of words, the calls of each that the other
// also makes, the search's buffers and the entries written, in order, as
// same, removed and added. The search runs over the kept calls alone,
// positions in a_kept and b_kept; the others are written as removed or
// added just before the next entry past them.
struct Aligner {
    const std::vector<Words>& a;
    const std::vector<Words>& b;
    const std::vector<int>& a_kept;
    const std::vector<int>& b_kept;
    std::vector<int>& forward;
    std::vector<int>& backward;
    std::vector<DiffEntry>& out;
    int a_written = 0, b_written = 0;  // the calls of each with an entry so far

    bool same(int i, int j) const { return same_words(a[a_kept[i]], b[b_kept[j]]); }

    // An entry for kept call i of a and j of b (-1 for none), after those of
    // the calls before them that the other pass never makes.
    void put(DiffEntry::Change change, int i, int j) {
        const int ia = i < 0 ? -1 : a_kept[i], jb = j < 0 ? -1 : b_kept[j];
        for (; a_written < ia; ++a_written) out.push_back(DiffEntry{DiffEntry::Removed, a_written + 1, 0});
        for (; b_written < jb; ++b_written) out.push_back(DiffEntry{DiffEntry::Added, 0, b_written + 1});
        out.push_back(DiffEntry{change, ia + 1, jb + 1});
        if (ia >= 0) a_written = ia + 1;
        if (jb >= 0) b_written = jb + 1;
    }
    // The calls left before a_end of a and b_end of b.
    void finish(int a_end, int b_end) {
        for (; a_written < a_end; ++a_written) out.push_back(DiffEntry{DiffEntry::Removed, a_written + 1, 0});
        for (; b_written < b_end; ++b_written) out.push_back(DiffEntry{DiffEntry::Added, 0, b_written + 1});
    }

    // Calls [a0, a1) of a against [b0, b1) of b.
    void compare(int a0, int a1, int b0, int b1) {
        // What both start with, and what both end with, is the same.
        while (a0 < a1 && b0 < b1 && same(a0, b0)) put(DiffEntry::Same, a0++, b0++);
        int tail = 0;
        while (a0 < a1 - tail && b0 < b1 - tail && same(a1 - 1 - tail, b1 - 1 - tail)) ++tail;
        a1 -= tail, b1 -= tail;

        int x = 0, y = 0;
        if (a0 == a1) {
            for (int j = b0; j < b1; ++j) put(DiffEntry::Added, -1, j);
        } else if (b0 == b1) {
            for (int i = a0; i < a1; ++i) put(DiffEntry::Removed, i, -1);
        } else if (middle(a0, a1, b0, b1, x, y)) {
            compare(a0, x, b0, y);
            compare(x, a1, y, b1);
        } else {
            // No call in common.
            for (int i = a0; i < a1; ++i) put(DiffEntry::Removed, i, -1);
            for (int j = b0; j < b1; ++j) put(DiffEntry::Added, -1, j);
        }
        for (int t = 0; t < tail; ++t) put(DiffEntry::Same, a1 + t, b1 + t);
    }

    // A point (x, y) on a shortest edit script of [a0, a1) against [b0, b1),
    // neither its start nor its end: the search runs from both ends at once,
    // d edits at a time, until the two meet, keeping on each diagonal
    // k = x - y only the furthest x reached. False when the two have no call
    // in common. Both ranges are non-empty, and differ at both ends.
    bool middle(int a0, int a1, int b0, int b1, int& x_out, int& y_out) {
        const int n = a1 - a0, m = b1 - b0;
        const int most = (n + m + 1) / 2;  // d at which the two searches must have met
        const int offset = most;           // diagonal k at [offset + k]
        const int size = 2 * most + 2;
        std::fill(forward.begin(), forward.begin() + size, -1);
        std::fill(backward.begin(), backward.begin() + size, -1);
        forward[offset + 1] = 0;
        backward[offset + 1] = 0;
        const int delta = n - m;
        // With n - m odd the forward search meets the backward one; even,
        // the backward meets the forward.
        const bool forward_meets = delta % 2 != 0;
        // Diagonals that ran off the lists' sides are not searched again.
        int forward_start = 0, forward_end = 0, backward_start = 0, backward_end = 0;
        for (int d = 0; d < most; ++d) {
            for (int k = -d + forward_start; k <= d - forward_end; k += 2) {
                const int at = offset + k;
                // Down (a call of b) or right (a call of a), whichever reaches further.
                int x = k == -d || (k != d && forward[at - 1] < forward[at + 1]) ? forward[at + 1] : forward[at - 1] + 1;
                int y = x - k;
                while (x < n && y < m && same(a0 + x, b0 + y)) ++x, ++y;
                forward[at] = x;
                if (x > n) {
                    forward_end += 2;
                } else if (y > m) {
                    forward_start += 2;
                } else if (forward_meets) {
                    const int other = offset + delta - k;
                    if (other >= 0 && other < size && backward[other] != -1 && x >= n - backward[other]) {
                        x_out = a0 + x, y_out = b0 + y;
                        return true;
                    }
                }
            }
            for (int k = -d + backward_start; k <= d - backward_end; k += 2) {
                const int at = offset + k;
                int x = k == -d || (k != d && backward[at - 1] < backward[at + 1]) ? backward[at + 1]
                                                                                     : backward[at - 1] + 1;
                int y = x - k;
                // Counted from the ends of both lists.
                while (x < n && y < m && same(a1 - 1 - x, b1 - 1 - y)) ++x, ++y;
                backward[at] = x;
                if (x > n) {
                    backward_end += 2;
                } else if (y > m) {
                    backward_start += 2;
                } else if (!forward_meets) {
                    const int other = offset + delta - k;
                    if (other >= 0 && other < size && forward[other] != -1 && forward[other] >= n - x) {
                        // The forward search's end on that diagonal.
                        x_out = a0 + forward[other], y_out = b0 + forward[other] - (other - offset);
                        return true;
                    }
                }
            }
        }
        return false;
    }
};

// Between two same entries the removed calls are consecutive in a and the
// added ones in b: paired in order into changed ones, the rest after them.
// In place, as the entries written are never more than those read.
void pair_changes(std::vector<DiffEntry>& e) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < e.size();) {
        if (e[r].change == DiffEntry::Same) {
            e[w++] = e[r++];
            continue;
        }
        int first_a = 0, first_b = 0, removed = 0, added = 0;
        for (; r < e.size() && e[r].change != DiffEntry::Same; ++r) {
            if (e[r].change == DiffEntry::Removed && removed++ == 0) first_a = e[r].a;
            if (e[r].change == DiffEntry::Added && added++ == 0) first_b = e[r].b;
        }
        for (int i = 0; i < std::max(removed, added); ++i) {
            if (i < removed && i < added) e[w++] = DiffEntry{DiffEntry::Changed, first_a + i, first_b + i};
            else if (i < removed) e[w++] = DiffEntry{DiffEntry::Removed, first_a + i, 0};
            else e[w++] = DiffEntry{DiffEntry::Added, 0, first_b + i};
        }
    }
    e.resize(w);
}

}  // namespace

void align_calls(const PassView& a, const PassView& b, CallDiff& out) {
    put_words(a, out.a_words);
    put_words(b, out.b_words);
    const std::vector<Words> &aw = out.a_words, &bw = out.b_words;
    out.entries.clear();
    out.entries.reserve(aw.size() + bw.size());

    // What both passes start with, and what both end with, is the same.
    const int n = static_cast<int>(aw.size()), m = static_cast<int>(bw.size());
    int head = 0, tail = 0;
    while (head < n && head < m && same_words(aw[head], bw[head])) ++head;
    while (head < n - tail && head < m - tail && same_words(aw[n - 1 - tail], bw[m - 1 - tail])) ++tail;
    for (int k = 1; k <= head; ++k) out.entries.push_back(DiffEntry{DiffEntry::Same, k, k});

    // Between them, a call that the other pass never makes is in no common
    // subsequence: the search leaves it out, so that an edit of many calls
    // (a colour that every edge is drawn in) costs a sort and not a search
    // through every change (surface_view's fill pass with its edges made
    // yellow, 4,953 calls changed: 100 ms to align without this, 3 ms with it).
    keep_shared(aw, head, n - tail, bw, head, m - tail, out.b_sorted, out.a_kept);
    keep_shared(bw, head, m - tail, aw, head, n - tail, out.a_sorted, out.b_kept);
    const int kept_a = static_cast<int>(out.a_kept.size()), kept_b = static_cast<int>(out.b_kept.size());
    const std::size_t size = static_cast<std::size_t>(kept_a + kept_b + 1) / 2 * 2 + 2;
    if (out.forward.size() < size) out.forward.resize(size), out.backward.resize(size);
    Aligner aligner{aw, bw, out.a_kept, out.b_kept, out.forward, out.backward, out.entries, head, head};
    aligner.compare(0, kept_a, 0, kept_b);
    aligner.finish(n - tail, m - tail);

    for (int t = tail; t > 0; --t) out.entries.push_back(DiffEntry{DiffEntry::Same, n - t + 1, m - t + 1});
    pair_changes(out.entries);

    out.same = out.added = out.removed = out.changed = 0;
    out.first = 0;
    for (std::size_t i = 0; i < out.entries.size(); ++i) {
        const DiffEntry::Change c = out.entries[i].change;
        if (c != DiffEntry::Same && out.first == 0) out.first = static_cast<int>(i) + 1;
        out.same += c == DiffEntry::Same;
        out.added += c == DiffEntry::Added;
        out.removed += c == DiffEntry::Removed;
        out.changed += c == DiffEntry::Changed;
    }
}

PixelDiff difference_picture(const Page& a, const Page& b, Page& out) {
    PixelDiff d;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t before = a.px[y][x], after = b.px[y][x];
            if (before == after) {
                const std::uint32_t r = (after >> 16) / kDimming, g = (after >> 8 & 255) / kDimming,
                                    bl = (after & 255) / kDimming;
                out.px[y][x] = r << 16 | g << 8 | bl;
                continue;
            }
            out.px[y][x] = kDifferenceMark;
            ++d.count;
            d.left = std::min(d.left, x), d.right = std::max(d.right, x);
            d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
        }
    }
    return d;
}

void comparison_json(const CallDiff& d, const PixelDiff& p, std::string& out) {
    using namespace json;
    out.clear();
    out += "{\"pixels\":";
    put_int(out, p.count);
    key(out, "box");
    const int box[4] = {p.left, p.top, p.right, p.bottom};
    out += '[';
    put_ints(out, box, 4);
    out += ']';
    key(out, "first");
    put_int(out, d.first);
    key(out, "same");
    put_int(out, d.same);
    key(out, "added");
    put_int(out, d.added);
    key(out, "removed");
    put_int(out, d.removed);
    key(out, "changed");
    put_int(out, d.changed);
    key(out, "entries");
    out += '[';
    for (std::size_t i = 0; i < d.entries.size(); ++i) {
        const DiffEntry& e = d.entries[i];
        const int v[3] = {e.change, e.a, e.b};
        if (i) out += ',';
        put_ints(out, v, 3);
    }
    out += "]}";
}

}  // namespace bgi
