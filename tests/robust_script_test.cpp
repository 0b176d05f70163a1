// The script reader on arbitrary bytes: every text is either a list of sound
// commands or one "FILE:LINE: ..." error that names the first bad line; its
// memory is the memory of a line, whatever the script's length or its
// lines' words.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bgi/backends/script_backend.h"
#include "bgi/files/text_lines.h"
#include "tests/support/robust.h"
#include "tests/support/run.h"

// The bytes the process asks for, counted.
namespace {
long long bytes_asked = 0;
}
void* operator new(std::size_t n) {
    bytes_asked += static_cast<long long>(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using bgi::ParsedScript;
using bgi::ScriptCommand;

// Splits at '\n' only, so a '\r' stays in its line. A final newline opens no extra line:
// "a\n\nb\n" gives "a", "" and "b", and empty text gives no lines. check() relies on this count to
// bound the reported line number.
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
    // The fixed seed repeats the same 20000 texts in each run, so a failure can be reproduced.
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
                    // The empty word and the words that are themselves blanks or line ends give
                    // runs of separators, blank lines and "\r\n" endings.
                    text += kWords[rng() % std::size(kWords)];
                    text += " \t\n"[rng() % 3];
                }
                break;
            }
            default: {  // a demo script with a few bytes changed, inserted or removed
                text = seeds[rng() % seeds.size()];
                // One to four edits. The erase below can leave nothing, and the test for empty
                // text then stops the loop before rng() % text.size() divides by zero.
                for (int k = 0, n = 1 + rng() % 4; k < n && !text.empty(); ++k) {
                    size_t at = rng() % text.size();
                    switch (rng() % 3) {
                        case 0: text[at] = static_cast<char>(rng() % 256); break;
                        // The literal has 16 characters, so index 16 picks its closing NUL, which
                        // is inserted like the others.
                        case 1: text.insert(at, 1, " 0123456789\n\r\t#-"[rng() % 17]); break;
                        // Removes 1 to 8 bytes, or fewer at the end of the text, where erase stops
                        // by itself.
                        default: text.erase(at, 1 + rng() % 8); break;
                    }
                }
            }
        }
        std::string why = check(text);
        // Stops at the first bad text and prints it with unprintable bytes escaped, so it can be
        // copied into a case.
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
        // Only the first 40 bytes are shown, since the last script is 100000 long.
        SCOPED_TRACE(::testing::PrintToString(c.script.substr(0, 40)));
        RunResult r = run_program("bezier_edit", c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("/script" + c.line), std::string::npos) << r.err.substr(0, 200);
        // The trace stops after initwindow: no command runs, not even the sound lines before the
        // bad one.
        EXPECT_EQ(r.trace, (std::vector<std::string>{"initwindow 800 600"}));
    }
}

// A line is looked at before its words are taken: a comment of a million
// one-letter words is skipped, and a command with as many is refused, in
// the memory of the line alone (taken word by word, they were 32 MB).
TEST(RobustScript, AWordyLineIsCheckedBeforeItsWordsAreTaken) {
    std::string words;
    for (int i = 0; i < 500000; ++i) words += "a ";
    const struct {
        std::string text, error;
    } cases[] = {
        {"#" + words + "\npass\n", ""},
        {"pass\nmove 1 2 " + words + "\n", "s:2: 'move' takes 2 coordinates, X and Y"},
        {"pass\nshot " + words + "\n", "s:2: 'shot' takes one file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const long long before = bytes_asked;
        const bgi::ParsedScript r = bgi::parse_script(c.text, "s");
        EXPECT_LT(bytes_asked - before, 4096);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.commands.size(), c.error.empty() ? 1u : 0u);
    }
}

// The page's scripts, read from memory, take the scripted run's bound on a
// line: the same text is refused, or played, alike.
TEST(RobustScript, TheSameLineBoundInMemoryAndFromAFile) {
    const std::string bound = std::to_string(bgi::kLongestLine);
    const struct {
        std::string text, error;  // after "FILE:"; "" when it plays
    } cases[] = {
        {"pass\n" + std::string(bgi::kLongestLine * 3 / 2, 'z') + "\n", "2: a line longer than " + bound + " bytes"},
        {"pass\n#" + std::string(bgi::kLongestLine, 'z') + "\n", "2: a line longer than " + bound + " bytes"},
        {"pass\n#" + std::string(bgi::kLongestLine - 1, 'z') + "\npass\n", ""},
        {"pass\n#" + std::string(bgi::kLongestLine - 1, 'z'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(bgi::parse_script(c.text, "page").error, c.error.empty() ? "" : "page:" + c.error);
        const RunResult r = run_program("bezier_edit", c.text);
        EXPECT_EQ(r.status, c.error.empty() ? 1 : 2);
        EXPECT_EQ(r.err, c.error.empty() ? "" : r.dir + "/script:" + c.error + "\n");
    }
}

#ifndef BGI_SANITIZED
// A script of two million lines, from a file or a pipe, plays in the memory
// of a short one: under a limit of 100 MB, which the commands held whole
// took twice over. The sanitizers reserve more than any such limit allows.
TEST(RobustScript, ALongScriptPlaysInTheMemoryOfAShortOne) {
    const std::string dir = make_temp_dir();
    {
        std::ofstream out(dir + "/long");
        for (int i = 0; i < 2000000; ++i) out << "move 1 1\n";
        out << "pass\nkey\n";
    }
    const std::string run = "(ulimit -v 100000; BGI_SCRIPT=$script exec " + program_path("drag_overlap") + ")";
    for (const std::string& command : {"script=" + dir + "/long; " + run, "cat " + dir + "/long | (script=/dev/stdin; " + run + ")"}) {
        SCOPED_TRACE(command);
        const RunResult r = run_command(command);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "");
    }
}
#endif

// A script changed under the run, after it was checked: the line that is no
// longer sound stops the run when it comes to be played, naming it as
// initwindow would, with status 2. The run is held while the line is
// changed, far past what it has read.
TEST(RobustScript, AScriptChangedWhileItPlaysStopsAtTheChangedLine) {
    const std::string dir = make_temp_dir(), script = dir + "/script";
    const std::string changed = "jump 1 2\n";
    std::string text = "pass 20000\n#" + std::string(100000, 'x') + "\n";
    const std::size_t at = text.size();
    text += std::string(changed.size() - 1, '#') + "\nkey\n";
    std::ofstream(script) << text;
    const pid_t pid = start_program("bgi_probe", dir, {"BGI_SCRIPT=" + script, "BGI_TRACE=" + dir + "/trace"});
    // The first kbhit's line is written once the script has been checked.
    for (int i = 0; i < 100000; ++i) {
        std::ifstream trace(dir + "/trace");
        std::string all((std::istreambuf_iterator<char>(trace)), {});
        if (all.find("kbhit 0") != std::string::npos) break;
        usleep(100);
    }
    kill(pid, SIGSTOP);
    const int fd = open(script.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd, changed.data(), changed.size(), static_cast<off_t>(at)), static_cast<ssize_t>(changed.size()));
    close(fd);
    kill(pid, SIGCONT);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    std::ifstream err(dir + "/stderr");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(err)), {}), script + ":3: unknown command 'jump'\n");
}

}  // namespace
