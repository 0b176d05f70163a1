// fuzz_seed SCRIPT OUT - writes the script's mouse and pass lines to OUT in
// the fuzzers' byte form (fuzz_input.h).
#include <fstream>
#include <iostream>
#include <sstream>

#include "fuzz/fuzz_input.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seed SCRIPT OUT\n";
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
