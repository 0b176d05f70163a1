// fuzz_input.h - the byte form of a mouse session, shared by the fuzzers and
// the regression test that replays what they found through the real programs.
//
// An input is a run of steps, each an opcode byte and its operands; a step
// cut short by the end of the input is dropped. Coordinates are 16-bit,
// little-endian, 0..65535 like a script's. With k = opcode >> 3:
//   op & 7 = 0, 1, 2, 3  press, move, release, double-click at X Y (4 bytes)
//   op & 7 = 4           k + 1 passes of the frame loop
//   op & 7 = 5           press and release in the centre of menu box k
//                        (k modulo the program's box count; any press in
//                        the menu row when the program has none)
//   op & 7 = 6           move by DX DY (two signed bytes) from the last
//                        position, kept inside 0..65535
//   op & 7 = 7           message k & 3 (as for 0-3) at X mod 800, Y mod 600,
//                        a position in the window (4 bytes)
// After the last step one more pass runs, so the final state is drawn; pass
// steps beyond 12 passes in all are dropped: a state is drawn the same on
// every pass, and short runs let the fuzzer try many more of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "bgi/backends/script_reader.h"
#include "programs.h"

namespace fuzz {

struct Step {
    enum Kind { Mouse, Pass } kind;
    int code = 0;   // Mouse: the message (WM_MOUSEMOVE ...)
    int x = 0, y = 0;
    int passes = 0;  // Pass
};

// The menu boxes of a program, as programs.json lists them.
using Menu = std::span<const programs::MenuBox>;

inline constexpr int kMaxPassesPerStep = 32;
inline constexpr int kMaxPassesPerInput = 12;  // past it, pass steps are dropped

inline std::vector<Step> decode(const std::uint8_t* data, std::size_t size, Menu menu) {
    std::vector<Step> steps;
    std::size_t i = 0;
    int lx = 0, ly = 0;
    int budget = kMaxPassesPerInput;
    auto u16 = [&](std::size_t at) { return data[at] | data[at + 1] << 8; };
    while (i < size) {
        const int op = data[i] & 7, k = data[i] >> 3;
        if (op <= 3 || op == 7) {
            if (i + 5 > size) break;
            int x = u16(i + 1), y = u16(i + 3);
            if (op == 7) x %= 800, y %= 600;
            steps.push_back({Step::Mouse, bgi::kMouseWords[op == 7 ? k & 3 : op].code, x, y, 0});
            lx = x, ly = y;
            i += 5;
        } else if (op == 4) {
            const int n = k + 1 < budget ? k + 1 : budget;
            if (n > 0) steps.push_back({Step::Pass, 0, 0, 0, n});
            budget -= n;
            i += 1;
        } else if (op == 5) {
            int x = 15 + 14 * (k % 6), y = 15;
            if (!menu.empty()) {
                const programs::MenuBox& box = menu[k % menu.size()];
                x = box.centre_x(), y = box.centre_y();
            }
            steps.push_back({Step::Mouse, WM_LBUTTONDOWN, x, y, 0});
            steps.push_back({Step::Mouse, WM_LBUTTONUP, x, y, 0});
            lx = x, ly = y;
            i += 1;
        } else {
            if (i + 3 > size) break;
            auto clamp = [](int v) { return v < 0 ? 0 : v > 65535 ? 65535 : v; };
            lx = clamp(lx + static_cast<std::int8_t>(data[i + 1]));
            ly = clamp(ly + static_cast<std::int8_t>(data[i + 2]));
            steps.push_back({Step::Mouse, WM_MOUSEMOVE, lx, ly, 0});
            i += 3;
        }
    }
    steps.push_back({Step::Pass, 0, 0, 0, 1});
    return steps;
}

// The same session as a BGI_SCRIPT text.
inline std::string to_script(const std::vector<Step>& steps) {
    std::ostringstream out;
    for (const Step& s : steps) {
        if (s.kind == Step::Pass) {
            out << bgi::kPassWord << " " << s.passes << "\n";
            continue;
        }
        out << bgi::mouse_word(s.code) << " " << s.x << " " << s.y << "\n";
    }
    return out.str();
}

// A script's mouse and pass lines in the byte form (the fuzzers' seeds);
// it stops at `key` or `close`, and skips what has no byte form.
inline std::string encode_script(const std::string& script) {
    std::string bytes;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string verb;
        w >> verb;
        for (int op = 0; op < 4; ++op) {
            long x, y;
            if (verb != bgi::kMouseWords[op].word || !(w >> x >> y) || x < 0 || y < 0 || x > 65535 || y > 65535) continue;
            bytes += static_cast<char>(op);
            for (long v : {x, y}) bytes += static_cast<char>(v & 0xFF), bytes += static_cast<char>(v >> 8);
        }
        if (verb == bgi::kPassWord) {
            long n = 1;
            w >> n;
            for (; n > 0; n -= kMaxPassesPerStep)
                bytes += static_cast<char>(4 | ((n < kMaxPassesPerStep ? n : kMaxPassesPerStep) - 1) << 3);
        }
        if (verb == bgi::kKeyWord || verb == bgi::kCloseWord) break;
    }
    return bytes;
}

}  // namespace fuzz
