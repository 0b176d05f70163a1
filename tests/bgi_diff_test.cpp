// Where two passes part: small lists of calls aligned as the entries say
// (and as short as can be, against a longest common subsequence counted
// the slow way), a call's words with the colours it draws with, and the
// picture of the pixels where two pages differ.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bgi/record/diff.h"
#include "bgi/replay/recording.h"

namespace {

using bgi::DiffEntry;
namespace replay = bgi::replay;

// A pass read from trace lines, as bgi-replay reads a trace.
struct Pass {
    replay::Recording r;
    bgi::PassView view;
};

Pass read_pass(const std::string& lines) {
    Pass p;
    bgi::LineReader in(lines);
    std::string error;
    EXPECT_TRUE(replay::read_trace(in, "pass", p.r, error)) << error;
    p.view = bgi::PassView{p.r.calls.data(), p.r.calls.size(), p.r.corners.data(), bgi::CallState{}, nullptr};
    return p;
}

// A pass of one line a letter: 'a' is `line 0 0 0 9`, 'b' `line 1 0 1 9`, ...
Pass letters(const std::string& calls) {
    std::string lines;
    for (const char c : calls) {
        const std::string x = std::to_string(c - 'a');
        lines += "line " + x + " 0 " + x + " 9\n";
    }
    return read_pass(lines);
}

// The entries in short: "=1.1" same (k in a, k in b), "-2" removed (k in a),
// "+3" added (k in b), "~2.2" changed; blank-separated.
std::string entries(const bgi::CallDiff& d) {
    std::string out;
    for (const DiffEntry& e : d.entries) {
        if (!out.empty()) out += ' ';
        switch (e.change) {
            case DiffEntry::Same: out += "=" + std::to_string(e.a) + "." + std::to_string(e.b); break;
            case DiffEntry::Removed: out += "-" + std::to_string(e.a); break;
            case DiffEntry::Added: out += "+" + std::to_string(e.b); break;
            case DiffEntry::Changed: out += "~" + std::to_string(e.a) + "." + std::to_string(e.b); break;
        }
    }
    return out;
}

bgi::CallDiff align(const Pass& a, const Pass& b) {
    bgi::CallDiff d;
    bgi::align_calls(a.view, b.view, d);
    return d;
}

// Edits of the kinds a student makes, each with its alignment and the k
// where the passes part.
TEST(Diff, SmallListsAlignAsTheirEditsSay) {
    const struct {
        const char *name, *a, *b, *expected;
        int first;
    } cases[] = {
        {"both empty", "", "", "", 0},
        {"the same", "abc", "abc", "=1.1 =2.2 =3.3", 0},
        {"all added", "", "ab", "+1 +2", 1},
        {"all removed", "ab", "", "-1 -2", 1},
        {"nothing in common: changed in order", "abc", "xyz", "~1.1 ~2.2 ~3.3", 1},
        {"one edited in place", "abcd", "abxd", "=1.1 =2.2 ~3.3 =4.4", 3},
        {"two swapped: one moved past the other", "abcd", "acbd", "=1.1 -2 =3.2 +3 =4.4", 2},
        {"the second half gone (a loop bound halved)", "abcdef", "abc", "=1.1 =2.2 =3.3 -4 -5 -6", 4},
        {"added at the end", "abc", "abcde", "=1.1 =2.2 =3.3 +4 +5", 4},
        {"added at the start", "bc", "abc", "+1 =1.2 =2.3", 1},
        {"more removed than added: the pairs first", "abcdef", "axf", "=1.1 ~2.2 -3 -4 -5 =6.3", 2},
        {"more added than removed", "af", "axyzf", "=1.1 +2 +3 +4 =2.5", 2},
        {"edits in two places", "abcdefgh", "abXdefYh", "=1.1 =2.2 ~3.3 =4.4 =5.5 =6.6 ~7.7 =8.8", 3},
        {"a repeated call", "aaaa", "aaa", "=1.1 =2.2 =3.3 -4", 4},
        {"reversed: one kept, the others moved round it", "abc", "cba", "-1 -2 =3.1 +2 +3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bgi::CallDiff d = align(letters(c.a), letters(c.b));
        EXPECT_EQ(entries(d), c.expected);
        EXPECT_EQ(d.first, c.first);
        long long same = 0, added = 0, removed = 0, changed = 0;
        for (const DiffEntry& e : d.entries) {
            same += e.change == DiffEntry::Same, added += e.change == DiffEntry::Added;
            removed += e.change == DiffEntry::Removed, changed += e.change == DiffEntry::Changed;
        }
        EXPECT_EQ(d.same, same);
        EXPECT_EQ(d.added, added);
        EXPECT_EQ(d.removed, removed);
        EXPECT_EQ(d.changed, changed);
    }
}

// The longest common subsequence of two strings, by the whole table.
int lcs_length(const std::string& a, const std::string& b) {
    std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

// Seeded lists of a few letters, of every length from 0 to 40, the second
// list's letters often partly others than the first's: the entries walk
// both passes once each in order, same entries pair equal calls, and there
// are as many as a longest common subsequence has; one CallDiff serves
// them all.
TEST(Diff, AlignmentsAreShortestEditScripts) {
    std::mt19937 random(43);
    bgi::CallDiff d;
    for (int round = 0; round < 3000; ++round) {
        const int letters_used = 1 + round % 4, shift = round / 4 % 3;
        std::string a(random() % 41, 'a'), b(random() % 41, 'a');
        for (char& c : a) c = static_cast<char>('a' + random() % letters_used);
        for (char& c : b) c = static_cast<char>('a' + shift + random() % letters_used);
        SCOPED_TRACE(a + " against " + b);
        const Pass pa = letters(a), pb = letters(b);
        bgi::align_calls(pa.view, pb.view, d);
        int next_a = 1, next_b = 1;
        bool left_alone = false;  // a removed or added entry since the last same one
        for (const DiffEntry& e : d.entries) {
            ASSERT_EQ(e.a != 0, e.change != DiffEntry::Added);
            ASSERT_EQ(e.b != 0, e.change != DiffEntry::Removed);
            if (e.a) {
                ASSERT_EQ(e.a, next_a++);
            }
            if (e.b) {
                ASSERT_EQ(e.b, next_b++);
            }
            if (e.change == DiffEntry::Same) {
                ASSERT_EQ(a[e.a - 1], b[e.b - 1]);
                left_alone = false;
            } else if (e.change == DiffEntry::Changed) {
                ASSERT_NE(a[e.a - 1], b[e.b - 1]);
                // Between two same entries: the pairs, then those left alone.
                ASSERT_FALSE(left_alone);
            } else {
                left_alone = true;
            }
        }
        EXPECT_EQ(next_a - 1, static_cast<int>(a.size()));
        EXPECT_EQ(next_b - 1, static_cast<int>(b.size()));
        EXPECT_EQ(d.same, lcs_length(a, b));
    }
}

// A call's words hold the colours it draws with, as passed, and nothing
// else: the state in force, not the state calls themselves.
TEST(Diff, ACallsWordsAreItsArgumentsAndTheColoursItDrawsWith) {
    const std::string quad = "fillpoly 4 1 1 9 1 9 9 1 9\n";
    const struct {
        const char *name;
        std::string a, b;
        const char* expected;
    } cases[] = {
        {"a line's colour", "setcolor 2\nline 0 0 5 5\n", "setcolor 4\nline 0 0 5 5\n", "~1.1"},
        {"a rectangle's colour as another word for it", "setcolor 15\nrectangle 0 0 5 5\n",
         "setcolor 83886079\nrectangle 0 0 5 5\n", "~1.1"},
        {"a line's fill is no part of it", "setfillstyle 1 2\nline 0 0 5 5\n", "setfillstyle 1 4\nline 0 0 5 5\n",
         "=1.1"},
        {"the state set twice, or once", "setcolor 3\nsetcolor 2\nline 0 0 5 5\n", "setcolor 2\nline 0 0 5 5\n",
         "=1.1"},
        {"a clear draws in no colour", "setcolor 2\nclearviewport\n", "setcolor 4\nclearviewport\n", "=1.1"},
        {"a fillpoly's fill colour", "setfillstyle 1 2\n" + quad, "setfillstyle 1 4\n" + quad, "~1.1"},
        {"a fillpoly's fill pattern", "setfillstyle 1 2\n" + quad, "setfillstyle 0 2\n" + quad, "~1.1"},
        {"a fillpoly's outline colour", "setcolor 2\n" + quad, "setcolor 4\n" + quad, "~1.1"},
        {"a fillpoly's corner", quad, "fillpoly 4 1 1 9 1 9 9 1 8\n", "~1.1"},
        {"a fillpoly's count", "fillpoly 3 1 1 9 1 9 9\n", "fillpoly 4 1 1 9 1 9 9\n", "~1.1"},
        // The same corners at another place of the pool.
        {"where the corners lie", quad + quad, "fillpoly 3 5 5 6 6 7 7\n" + quad, "~1.1 =2.2"},
        {"a line's end", "line 0 0 5 5\n", "line 0 0 5 6\n", "~1.1"},
        {"a line and a rectangle alike", "line 0 0 5 5\n", "rectangle 0 0 5 5\n", "~1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entries(align(read_pass(c.a), read_pass(c.b))), c.expected);
    }
}

// Two pages 2 pixels apart: both marked, the box round them, the rest of
// the edited page dimmed; equal pages have nothing marked and no box. The
// picture may be written over either page.
TEST(Diff, ThePictureMarksThePixelsThatDifferOverTheSecondPageDimmed) {
    static bgi::Page a, b, out;
    bgi::clear_page(a);
    bgi::clear_page(b);
    a.px[10][20] = b.px[10][20] = 0xFFFFFF;
    a.px[300][400] = b.px[300][400] = 0x30F000;
    b.px[5][700] = 0x0000FF;  // drawn in b alone
    a.px[590][3] = 0x00FF00;  // in a alone
    bgi::PixelDiff d = bgi::difference_picture(a, b, out);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.left, 3);
    EXPECT_EQ(d.top, 5);
    EXPECT_EQ(d.right, 700);
    EXPECT_EQ(d.bottom, 590);
    EXPECT_EQ(out.px[5][700], bgi::kDifferenceMark);
    EXPECT_EQ(out.px[590][3], bgi::kDifferenceMark);
    EXPECT_EQ(out.px[10][20], 0x555555u);
    EXPECT_EQ(out.px[300][400], 0x105000u);
    EXPECT_EQ(out.px[0][0], 0u);

    d = bgi::difference_picture(b, b, b);
    EXPECT_EQ(d.count, 0);
    EXPECT_GT(d.left, d.right);
    EXPECT_EQ(b.px[5][700], 0x000055u);
}

// The page's JSON of a comparison: the counts, the box, where the passes
// part and every entry as three ints, in order.
TEST(Diff, TheComparisonsJsonCarriesEveryEntry) {
    const bgi::CallDiff d = align(letters("abc"), letters("axcd"));
    bgi::PixelDiff p;
    p.count = 7, p.left = 1, p.top = 2, p.right = 30, p.bottom = 40;
    std::string json;
    bgi::comparison_json(d, p, json);
    EXPECT_EQ(entries(d), "=1.1 ~2.2 =3.3 +4");
    EXPECT_EQ(json,
              "{\"pixels\":7,\"box\":[1,2,30,40],\"first\":2,\"same\":2,\"added\":1,\"removed\":0,\"changed\":1,"
              "\"entries\":[0,1,1,3,2,2,0,3,3,1,0,4]}");
    bgi::comparison_json(align(letters(""), letters("")), bgi::PixelDiff{}, json);
    EXPECT_EQ(json, "{\"pixels\":0,\"box\":[800,600,-1,-1],\"first\":0,\"same\":0,\"added\":0,\"removed\":0,"
                    "\"changed\":0,\"entries\":[]}");
}

}  // namespace
