// options.h - bgi-replay's command line.
//
// One trace file and one of --png DIR, --time PASS [--repeat N],
// --pixel X,Y [--pass N], --overdraw DIR and --diff TRACE [--pass N]
// [--png DIR] (where --png takes the picture of the difference), in any
// order, each once; an option's value follows it as the next word or after
// '=' (--time=last). A pass is a number from 1 or 'last', for --time and
// --pass alike. A word that starts with '-' is never taken as a value, so
// that `--png --time 2` says that --png has no folder. -h or --help asks for
// the usage and ends the reading there.
#pragma once

#include <string>

namespace bgi::replay {

struct Options {
    bool help = false;
    std::string trace;
    std::string png_dir;      // --png DIR, or empty
    std::string pass_word;    // --time PASS as given ("last" or a number), or empty
    long long pass = 0;       // its number; 0 for "last"
    long long repeat = 300;   // --repeat N
    bool pixel = false;       // --pixel X,Y given
    int x = 0, y = 0;         // its page pixel, y down
    long long history_pass = 0;  // --pass N; 0 for "last" or none
    std::string overdraw_dir;    // --overdraw DIR, or empty
    std::string diff_trace;      // --diff TRACE, the second trace, or empty
    // Set by read_options when its error is a pixel or pass number that is
    // off the page or no number: the line says it all, without the usage.
    bool bad_number = false;
};

// Most repetitions --repeat takes: at about a millisecond a pass for each of
// the three rivals, well over an hour.
constexpr long long kMaxRepeat = 1000000;

// The usage text, one line per form.
extern const char* const kUsage;

// Reads argv[1..argc-1] into o. false with error set to one line saying
// what is wrong when they are not a valid command.
bool read_options(int argc, char** argv, Options& o, std::string& error);

}  // namespace bgi::replay
