// The script reader on arbitrary bytes: every text is either a list of sound
// commands or one "FILE:LINE: ..." error that names the first bad line.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bgi/backends/script_backend.h"
#include "tests/robust_support.h"
#include "tests/support/run.h"

namespace {

using bgi::ParsedScript;
using bgi::ScriptCommand;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Checks one text; returns "" or what is wrong.
std::string check(const std::string& text) {
    const std::string name = "s.txt";
    ParsedScript r = bgi::parse_script(text, name);
    if (r.error.empty()) {
        for (const ScriptCommand& c : r.commands) {
            if (c.kind == ScriptCommand::Mouse &&
                (!bgi::mouse_word(c.code) || c.x < 0 || c.x > 65535 || c.y < 0 || c.y > 65535))
                return "mouse command out of range";
            if (c.kind == ScriptCommand::Pass && (c.count < 1 || c.count > 2147483647)) return "bad pass count";
            if (c.kind == ScriptCommand::Shot &&
                (c.path.empty() || c.path.find_first_of(" \t\n") != std::string::npos))
                return "bad shot path";
        }
        return "";
    }
    if (!r.commands.empty()) return "commands kept beside an error";
    if (r.error.rfind(name + ":", 0) != 0) return "error does not name the file: " + r.error;
    size_t colon = r.error.find(": ", name.size() + 1);
    if (colon == std::string::npos || r.error.size() == colon + 2) return "no reason: " + r.error;
    const std::string number = r.error.substr(name.size() + 1, colon - name.size() - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return "no line number: " + r.error;
    if (r.error.find('\n') != std::string::npos) return "error of more than one line";
    const std::vector<std::string> lines = lines_of(text);
    const size_t line = std::stoul(number);
    if (line < 1 || line > lines.size()) return "line " + number + " is not in the text";
    // The lines before it are sound, and the line itself is bad on its own.
    std::string before;
    for (size_t i = 0; i + 1 < line; ++i) before += lines[i] + "\n";
    if (!bgi::parse_script(before, name).error.empty()) return "an earlier line is bad too: " + r.error;
    if (bgi::parse_script(lines[line - 1], name).error.rfind(name + ":1: ", 0) != 0)
        return "the named line parses on its own: " + r.error;
    return "";
}

// Words a script is made of, and pieces that are almost them.
const char* const kWords[] = {"down", "move", "up", "dblclick", "key", "close", "pass", "shot", "#", "Down",
                              "0", "1", "65535", "65536", "2147483647", "2147483648", "99999999999999999999",
                              "-1", "+1", "1e3", "0x10", "a.png", "", " ", "\t", "\r", "\n", "\r\n", "#x"};

TEST(RobustScript, AnyBytesGiveCommandsOrOneErrorNamingTheFirstBadLine) {
    std::mt19937 rng(20261222);
    std::vector<std::string> seeds;
    for (const robust::Program& p : robust::programs()) seeds.push_back(robust::demo_script(p));
    int errors = 0, runs = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        switch (i % 3) {
            case 0: {  // raw bytes, any value, NUL included
                size_t n = rng() % 200;
                for (size_t k = 0; k < n; ++k) text += static_cast<char>(rng() % 256);
                break;
            }
            case 1: {  // a sequence of script words and separators
                size_t n = rng() % 40;
                for (size_t k = 0; k < n; ++k) {
                    text += kWords[rng() % std::size(kWords)];
                    text += " \t\n"[rng() % 3];
                }
                break;
            }
            default: {  // a demo script with a few bytes changed, inserted or removed
                text = seeds[rng() % seeds.size()];
                for (int k = 0, n = 1 + rng() % 4; k < n && !text.empty(); ++k) {
                    size_t at = rng() % text.size();
                    switch (rng() % 3) {
                        case 0: text[at] = static_cast<char>(rng() % 256); break;
                        case 1: text.insert(at, 1, " 0123456789\n\r\t#-"[rng() % 17]); break;
                        default: text.erase(at, 1 + rng() % 8); break;
                    }
                }
            }
        }
        std::string why = check(text);
        ASSERT_EQ(why, "") << "input: " << ::testing::PrintToString(text);
        (bgi::parse_script(text, "s").error.empty() ? runs : errors)++;
    }
    // Both outcomes were reached often.
    EXPECT_GT(runs, 1000);
    EXPECT_GT(errors, 1000);
}

TEST(RobustScript, BinaryScriptsStopTheRealProgramWithALineNumber) {
    struct Case { std::string script; std::string line; };
    const Case cases[] = {
        {std::string("pass\n\0\x01\xff\n", 9), ":2: "},
        {"down 1 2\n\x7f" "ELF\x02\x01\x01\n", ":2: "},
        {"# fine\r\npass 3\r\nmove 65535 65535\r\nmove 65535 65536\r\n", ":4: "},
        {std::string(100000, 'x'), ":1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.script.substr(0, 40)));
        RunResult r = run_program("bezier_edit", c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("/script" + c.line), std::string::npos) << r.err.substr(0, 200);
        EXPECT_EQ(r.trace, (std::vector<std::string>{"initwindow 800 600"}));
    }
}

}  // namespace
