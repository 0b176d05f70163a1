// robust.h - what the robustness tests share: the programs of
// programs.json, their demo scripts and a script's `pass` lines stretched.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <span>

#include "programs.h"

namespace robust {

using programs::Program;

inline std::span<const Program> programs() { return programs::kAll; }

inline std::string demo_path(const Program& p) { return p.script; }

inline std::string demo_script(const Program& p) {
    std::ifstream in(demo_path(p));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The script with its `shot` lines dropped and every `pass N` made N + extra,
// so that each state the script reaches is drawn over many passes.
inline std::string stretched(const std::string& script, int extra) {
    std::istringstream in(script);
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "shot") continue;
        if (verb == "pass") {
            long long n = 1;
            words >> n;
            line = "pass " + std::to_string(n + extra);
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace robust
