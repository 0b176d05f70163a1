// script_reader.h - the script language of BGI_SCRIPT, read and played.
//
// One command a line, by the line and word rules of text_lines.h (a CR
// before the line end ignored, an indented line read, no line past
// kLongestLine); blank lines and lines whose first word starts with `#` are
// skipped; line numbers count every line. down/move/up/dblclick X Y
// (0..65535), key, close, pass [N] (N >= 1), shot FILE. The scripted run
// and the web page read scripts with this one reader, and play them with
// this one player: a kbhit() call carries out lines up to the next `pass`,
// and `pass N` leaves the next N - 1 calls idle.
//
// A line is looked at before its words are taken: its first word says
// whether it is a comment (skipped whole) or a command, and a command's
// words are taken only up to one past the most it has. So neither a long
// comment nor a long line of words costs more memory than the line.
#pragma once

#include <string>
#include <vector>

#include "bgi/backends/messages.h"

namespace bgi {

// The language's words, each written here once: the mouse message each
// mouse word stands for, in the fuzzers' opcode order (down 0 .. dblclick 3),
// and the others. The page's scripts get them in the site's rules.js
// (web/site_rules.mjs reads these lines).
struct MouseWord {
    const char* word;
    int code;
};
inline constexpr MouseWord kMouseWords[] = {
    {"down", WM_LBUTTONDOWN}, {"move", WM_MOUSEMOVE}, {"up", WM_LBUTTONUP}, {"dblclick", WM_LBUTTONDBLCLK}};
inline constexpr char kKeyWord[] = "key";
inline constexpr char kCloseWord[] = "close";
inline constexpr char kPassWord[] = "pass";
inline constexpr char kShotWord[] = "shot";

// The word of mouse message `code`, or nullptr for a code that has none.
inline const char* mouse_word(int code) {
    for (const MouseWord& m : kMouseWords)
        if (m.code == code) return m.word;
    return nullptr;
}

struct ScriptCommand {
    enum Kind { Mouse, Key, Close, Pass, Shot } kind = Key;
    int code = 0;        // Mouse: message number
    int x = 0, y = 0;    // Mouse: position
    long long count = 0; // Pass: number of passes
    std::string path;    // Shot: picture file
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "FILE:LINE: ..." or "FILE: cannot read script: ..."; empty when fine
};

class LineReader;

// A script's commands read one at a time from the lines a reader gives, so
// that a file can be checked, or played, as it is read.
class ScriptReader {
public:
    // `name` is the file name used in error messages.
    ScriptReader(LineReader& in, std::string name) : in_(in), name_(std::move(name)) {}
    // The next command into c. False at the end of the lines, or at a line
    // that is malformed or cannot be read: error() then says which line and
    // why ("FILE:LINE: ..." or "FILE: cannot read script: ...").
    bool next(ScriptCommand& c);
    const std::string& error() const { return error_; }

private:
    LineReader& in_;
    std::string name_;
    std::string error_;
};

// Parses script text; `name` is the file name used in error messages. On a
// malformed line, no commands and the error of the first such line.
ParsedScript parse_script(const std::string& text, const std::string& name);
// The same, of the lines a reader gives (a file as it is read).
ParsedScript parse_script_lines(LineReader& in, const std::string& name);

// Carries out a script's commands, a kbhit() call at a time: commands held
// in memory (the page's script), or those of a reader taken as they are
// needed (a scripted run's file, whose memory then stays the same whatever
// the script's length).
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    explicit ScriptPlayer(ScriptReader& reader) : reader_(&reader) {}

    // What one kbhit() call carries out: the lines up to the next `pass`,
    // or nothing while a `pass N` holds. False once the script is used up
    // (or its reader stopped at a line it could not read: its error() says so).
    bool play(InputSink& sink);
    // Whether a `key` or `close` has been carried out, or end() called.
    bool ended() const { return ended_; }
    void end() { ended_ = true; }

private:
    // The next command, or null at the end.
    const ScriptCommand* take();

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    ScriptReader* reader_ = nullptr;
    ScriptCommand read_;  // the command the reader read last
    long long idle_ = 0;
    bool ended_ = false;
};

}  // namespace bgi
