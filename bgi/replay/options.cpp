/*
 * Turns a command line into an Options, in one walk from left to right and then a few checks on
 * what was gathered. In the walk a word is the trace, a call for help, or an option, which is
 * split from its value, looked up in value_of and stored. Rules on combinations wait until the
 * walk is over, since options come in no fixed order. The first error ends the reading.
 */
#include "bgi/replay/options.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <map>
#include <string_view>

#include "bgi/raster/page.h"
#include "bgi/files/text_lines.h"

namespace bgi::replay {

const char* const kUsage =
    "usage: bgi-replay TRACE --png DIR                 every shown page as DIR/000001.png, ...\n"
    "       bgi-replay TRACE --time PASS [--repeat N]  pass PASS (from 1, or 'last') timed N times (300)\n"
    "       bgi-replay TRACE --pixel X,Y [--pass N]    which calls of pass N ('last' unless given) wrote X,Y\n"
    "       bgi-replay TRACE --overdraw DIR            how many calls wrote each pixel, a picture a pass\n"
    "       bgi-replay A --diff B [--pass N] [--png DIR]\n"
    "                                                  where pass N ('last' unless given) of traces A\n"
    "                                                  and B part: the calls aligned, the pixels that differ\n"
    "       bgi-replay --help\n";

namespace {

// A whole word of decimal digits, from 1 to most.
bool read_count(const std::string& word, long long most, long long& out) {
    long long v = 0;
    const char* const end = word.data() + word.size();
    const auto [rest, failure] = std::from_chars(word.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12x" leaves rest short of end; an
    // empty word or a number too large for 64 bits sets failure. A minus sign does parse, and the
    // test against 1 turns it away.
    if (failure != std::errc() || rest != end || v < 1 || v > most) return false;
    out = v;
    return true;
}

// A pass: a number from 1, or 'last' (0).
bool read_pass(const std::string& word, long long& out) {
    if (word != "last") return read_count(word, LLONG_MAX, out);
    // 0 is free to stand for the last pass because read_count accepts nothing below 1.
    out = 0;
    return true;
}

// What an option's value is, for "--png needs a folder"; null for a word
// that is no option.
const char* value_of(const std::string& option) {
    if (option == "--png") return "a folder";
    if (option == "--time") return "a pass number";
    if (option == "--repeat") return "a count";
    if (option == "--pixel") return "X,Y";
    if (option == "--pass") return "a pass number";
    if (option == "--overdraw") return "a folder";
    if (option == "--diff") return "a second trace";
    return nullptr;
}

// A whole word of decimal digits, 0 and up; its value, or most when it is
// larger.
bool read_digits(std::string_view word, long long most, long long& out) {
    if (word.empty()) return false;
    long long v = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        // Holding v at most after each digit keeps the product within 64 bits for a limit of
        // INT_MAX, however long the word. So 99999999999 ends as INT_MAX and is reported as off
        // the page, not as a bad number.
        v = std::min(most, v * 10 + (c - '0'));
    }
    out = v;
    return true;
}

// "X,Y": a pixel of the page, y down.
bool read_pixel(const std::string& word, int& x, int& y, std::string& error) {
    const std::size_t comma = word.find(',');
    const std::string_view w(word);
    long long vx = 0, vy = 0;
    // The npos test comes first, so that w is not cut at a comma that is not there. The cut is at
    // the first comma: "5,6,7" leaves "6,7" for Y, which read_digits refuses.
    if (comma == std::string::npos || !read_digits(w.substr(0, comma), INT_MAX, vx) ||
        !read_digits(w.substr(comma + 1), INT_MAX, vy))
        return error = "--pixel takes X,Y, two whole numbers, not " + quoted(word), false;
    if (vx >= kWidth || vy >= kHeight)
        return error = "--pixel " + word + " is off the page: X goes from 0 to " + std::to_string(kWidth - 1) +
                       ", Y from 0 to " + std::to_string(kHeight - 1),
               false;
    x = static_cast<int>(vx), y = static_cast<int>(vy);
    return true;
}

// Decides whether the next word leaves the option before it without a value. A word such as "-5,3"
// is no option here, so after --pixel it goes on to read_pixel, whose error quotes it.
bool is_option(const char* word) { return std::strncmp(word, "--", 2) == 0 || std::strcmp(word, "-h") == 0; }

}  // namespace

bool read_options(int argc, char** argv, Options& o, std::string& error) {
    bool have_trace = false;
    // Each option's value as given: an option given again is refused as a
    // second trace is, not taken in place of the first.
    std::map<std::string, std::string> given;
    // The options that say what to do, in the order given, a blank after each.
    std::string actions;
    const auto act = [&actions](const std::string& name) { actions += name + ' '; };
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // Returning here skips the checks after the loop too, so -h is valid without a trace or an
        // action.
        if (word == "-h" || word == "--help") {
            o.help = true;
            return true;
        }
        // An empty word counts as a trace name, which is why have_trace, not o.trace, tells
        // whether one was given.
        if (word.empty() || word[0] != '-') {
            if (have_trace) return error = "one trace file only, not both " + quoted(o.trace) + " and " + quoted(word), false;
            o.trace = word;
            have_trace = true;
            continue;
        }
        std::string value;
        bool has_value = false;
        if (const std::size_t eq = word.find('='); eq != std::string::npos) {
            value = word.substr(eq + 1);
            word.resize(eq);
            has_value = true;
        }
        const char* const wanted = value_of(word);
        if (!wanted) return error = "unknown option " + quoted(argv[i]), false;
        if (!has_value && i + 1 < argc && !is_option(argv[i + 1])) {
            value = argv[++i];
            has_value = true;
        }
        if (!has_value || value.empty()) return error = word + " needs " + wanted, false;
        // emplace leaves an existing entry as it was, so first->second is still the earlier value
        // for the message.
        if (const auto [first, fresh] = given.emplace(word, value); !fresh)
            return error = "one " + word + " only, not both " + quoted(first->second) + " and " + quoted(value), false;

        if (word == "--png") {
            o.png_dir = value;
            act("--png");
        } else if (word == "--overdraw") {
            o.overdraw_dir = value;
            act("--overdraw");
        } else if (word == "--diff") {
            o.diff_trace = value;
            act("--diff");
        } else if (word == "--pixel") {
            if (!read_pixel(value, o.x, o.y, error)) return o.bad_number = true, false;
            o.pixel = true;
            act("--pixel");
        } else if (word == "--pass") {
            if (!read_pass(value, o.history_pass))
                return error = "--pass takes a pass number from 1, or 'last', not " + quoted(value),
                       o.bad_number = true, false;
        } else if (word == "--time") {
            act("--time");
            o.pass_word = value;
            if (!read_pass(value, o.pass))
                return error = "--time takes a pass number from 1, or 'last', not " + quoted(value), false;
        } else {
            // --repeat is the one name in value_of left for this branch; a name added there
            // without its own branch would be read as a count.
            if (!read_count(value, kMaxRepeat, o.repeat))
                return error = "--repeat takes a count from 1 to " + std::to_string(kMaxRepeat) + ", not " + quoted(value),
                       false;
        }
    }
    if (!have_trace) return error = "no trace file given", false;
    if (given.count("--repeat") && o.pass_word.empty())
        return error = "--repeat needs --time PASS: it counts the repetitions of the timed pass", false;
    // Beside --diff, --png names the folder of the difference's picture.
    if (const std::size_t png = actions.find("--png "); png != std::string::npos && !o.diff_trace.empty())
        actions.erase(png, 6);
    if (actions.empty())
        return error = "nothing to do: give --png DIR, --time PASS, --pixel X,Y, --overdraw DIR or --diff TRACE", false;
    // A single action has its one blank at the very end. With "--time --pixel " the blanks are at
    // 6 and 14, so the message names "--time" and the 7 characters between them.
    if (const std::size_t first = actions.find(' '); first + 1 < actions.size()) {
        const std::size_t second = actions.find(' ', first + 1);
        return error = actions.substr(0, first) + " and " + actions.substr(first + 1, second - first - 1) +
                       " do not go together",
               false;
    }
    // given is asked because history_pass is 0 both for 'last' and for no --pass.
    if (given.count("--pass") && !o.pixel && o.diff_trace.empty())
        return error = "--pass goes with --pixel or --diff only", false;
    return true;
}

}  // namespace bgi::replay
