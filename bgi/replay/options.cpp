#include "bgi/replay/options.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace bgi::replay {

const char* const kUsage =
    "usage: bgi-replay TRACE --png DIR                 every shown page as DIR/000001.png, ...\n"
    "       bgi-replay TRACE --time PASS [--repeat N]  pass PASS (from 1, or 'last') timed N times (300)\n"
    "       bgi-replay --help\n";

namespace {

// A whole word of decimal digits, from 1 to most.
bool read_count(const std::string& word, long long most, long long& out) {
    long long v = 0;
    const char* const end = word.data() + word.size();
    const auto [rest, failure] = std::from_chars(word.data(), end, v);
    if (failure != std::errc() || rest != end || v < 1 || v > most) return false;
    out = v;
    return true;
}

// What an option's value is, for "--png needs a folder"; null for a word
// that is no option.
const char* value_of(const std::string& option) {
    if (option == "--png") return "a folder";
    if (option == "--time") return "a pass number";
    if (option == "--repeat") return "a count";
    return nullptr;
}

bool is_option(const char* word) { return std::strncmp(word, "--", 2) == 0 || std::strcmp(word, "-h") == 0; }

}  // namespace

bool read_options(int argc, char** argv, Options& o, std::string& error) {
    bool have_trace = false, have_repeat = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "-h" || word == "--help") {
            o.help = true;
            return true;
        }
        if (word.empty() || word[0] != '-') {
            if (have_trace) return error = "one trace file only, not both '" + o.trace + "' and '" + word + "'", false;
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
        if (!wanted) return error = "unknown option '" + std::string(argv[i]) + "'", false;
        if (!has_value && i + 1 < argc && !is_option(argv[i + 1])) {
            value = argv[++i];
            has_value = true;
        }
        if (!has_value || value.empty()) return error = word + " needs " + wanted, false;

        if (word == "--png") {
            o.png_dir = value;
        } else if (word == "--time") {
            o.pass_word = value;
            o.pass = 0;
            if (value != "last" && !read_count(value, LLONG_MAX, o.pass))
                return error = "--time takes a pass number from 1, or 'last', not '" + value + "'", false;
        } else {
            if (!read_count(value, kMaxRepeat, o.repeat))
                return error = "--repeat takes a count from 1 to " + std::to_string(kMaxRepeat) + ", not '" + value +
                               "'",
                       false;
            have_repeat = true;
        }
    }
    if (!have_trace) return error = "no trace file given", false;
    if (!o.png_dir.empty() && !o.pass_word.empty()) return error = "--png and --time do not go together", false;
    if (have_repeat && o.pass_word.empty())
        return error = "--repeat needs --time PASS: it counts the repetitions of the timed pass", false;
    if (o.png_dir.empty() && o.pass_word.empty()) return error = "nothing to do: give --png DIR or --time PASS", false;
    return true;
}

}  // namespace bgi::replay
