// fuzz_seed SCRIPT OUT - writes the script's mouse and pass lines to OUT in
// the fuzzers' byte form (fuzz_input.h).
// fuzz_seed --trace DICT SEED - writes the trace fuzzer's dictionary (every
// call's name, the trace's words and the numbers at their bounds) and its
// seed (a pass with one call of each), both from the calls' table.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bgi/files/trace.h"
#include "bgi/record/calls.h"
#include "fuzz/fuzz_input.h"

namespace {

int write_trace_seeds(const char* dict_path, const char* seed_path) {
    std::ofstream dict(dict_path), seed(seed_path);
    dict << "# The trace's calls and the numbers at their bounds, for trace_fuzzer.\n";
    for (const bgi::CallEntry& e : bgi::kCalls) dict << '"' << e.name << "\"\n";
    dict << '"' << bgi::kEventLine << "\"\n";
    for (const char* word : {" ", "\\x09", "\\x0d\\x0a", "\\x0a", "0", "1", "-1", "3", "4", "599", "600", "799",
                             "800", "2048", "67109119", "1073741824", "2147483647", "-2147483648", "2147483648",
                             "-2147483649"})
        dict << '"' << word << "\"\n";
    // Each call once, in the table's order, with small arguments on page
    // 1: a pass that draws and is shown, a fillpoly's corners a square.
    for (const bgi::CallEntry& e : bgi::kCalls) {
        if (e.kind == bgi::Call::VisualPage) continue;
        seed << e.name;
        const int args[] = {1, 1, 5, 5};
        for (int i = 0; i < e.args; ++i) seed << ' ' << (e.corners ? 4 : args[i]);
        if (e.corners) seed << " 1 1 5 1 5 5 1 5";
        seed << '\n';
        if (e.kind == bgi::Call::MouseHandler) seed << bgi::kEventLine << " 513 10 20\n";
    }
    seed << bgi::call_name(bgi::Call::VisualPage) << " 1\n";
    return dict && seed ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--trace") return write_trace_seeds(argv[2], argv[3]);
    if (argc != 3) {
        std::cerr << "usage: fuzz_seed SCRIPT OUT, or fuzz_seed --trace DICT SEED\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream(argv[2], std::ios::binary) << fuzz::encode_script(text.str());
    return 0;
}
