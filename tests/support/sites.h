// sites.h - one pass of a scene drawn in the test's own process with the
// pass kept, and its calls' sites held to the lines of code that make them.
//
//   const bgi::KeptPass& p = keep_one_pass([] { SahneCiz(Egri::Duz); });
//   expect_sites(p, {{Call::Line, 0, {"beziercurve/editor.cpp", "dogru(300, 10", "void Eksenler(",
//                                     "Eksenler", "dogru"}}});
//
// A line is found by its text in the source file (after an anchor, such as
// the head of the function it is in), never by its number.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/record/pass.h"

// Draws one pass as the programs' frame does (page 1, cleared, the scene,
// shown) with keeping on, and returns the kept pass.
template <class Scene>
const bgi::KeptPass& keep_one_pass(Scene scene) {
    bgi::keep_passes(true);
    setactivepage(1);
    clearviewport();
    scene();
    setvisualpage(1);
    return bgi::kept_pass();
}

// Where a call should come from.
struct Where {
    const char* file;      // repo-relative
    const char* text;      // the first line holding it, at or after the anchor
    const char* after;     // anchor: a line before it ("" for the file's start)
    const char* function;
    const char* helper;
};

// The number of the first line of file (under BGI_SOURCE_DIR) holding text at
// or after the first line holding after; 0 when there is none.
inline int line_of(const std::string& file, const std::string& text, const std::string& after = "") {
    std::ifstream in(std::string(BGI_SOURCE_DIR) + "/" + file);
    std::string line;
    bool anchored = after.empty();
    for (int number = 1; std::getline(in, line); ++number) {
        if (!anchored && line.find(after) != std::string::npos) anchored = true;
        if (anchored && line.find(text) != std::string::npos) return number;
    }
    return 0;
}

// The index in p.calls of the nth call of kind (from 0; negative counts from
// the end, -1 the last), or -1.
inline int nth_call(const bgi::KeptPass& p, bgi::Call::Kind kind, int nth) {
    std::vector<int> of_kind;
    for (int i = 0; i < static_cast<int>(p.calls.size()); ++i)
        if (p.calls[i].kind == kind) of_kind.push_back(i);
    const int n = static_cast<int>(of_kind.size());
    const int at = nth < 0 ? n + nth : nth;
    return at >= 0 && at < n ? of_kind[at] : -1;
}

struct SiteCase {
    bgi::Call::Kind kind;
    int nth;
    Where where;
};

inline void expect_sites(const bgi::KeptPass& p, const std::vector<SiteCase>& cases) {
    for (const SiteCase& c : cases) {
        SCOPED_TRACE(std::string(c.where.file) + ": " + c.where.text + " (call kind " + std::to_string(c.kind) +
                     ", #" + std::to_string(c.nth) + ")");
        const int line = line_of(c.where.file, c.where.text, c.where.after);
        ASSERT_GT(line, 0) << "no such line";
        const int i = nth_call(p, c.kind, c.nth);
        ASSERT_GE(i, 0) << "no such call in the pass";
        const bgi::Site& at = p.sites[i];
        EXPECT_STREQ(at.file, c.where.file);
        EXPECT_EQ(at.line, line);
        EXPECT_STREQ(at.function, c.where.function);
        EXPECT_STREQ(at.helper, c.where.helper);
    }
}

// How many calls of the pass were made from the site of call i: the length
// of the run a step's "part" shows.
inline int calls_from_site_of(const bgi::KeptPass& p, int i) {
    int count = 0;
    for (const bgi::Site& s : p.sites)
        if (std::string(s.file) == p.sites[i].file && s.line == p.sites[i].line) ++count;
    return count;
}
