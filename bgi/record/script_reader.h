// script_reader.h - the script language of BGI_SCRIPT, read and played.
//
// One command a line, by the line and word rules of text_lines.h (a CR
// before the line end ignored, an indented line read); blank lines and
// lines whose first word starts with `#` are skipped; line numbers count
// every line. down/move/up/dblclick X Y
// (0..65535), key, close, pass [N] (N >= 1), shot FILE. The scripted run
// and the web page read scripts with this one reader, and play them with
// this one player: a kbhit() call carries out lines up to the next `pass`,
// and `pass N` leaves the next N - 1 calls idle.
#pragma once

#include <string>
#include <vector>

#include "bgi/record/messages.h"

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
    enum Kind { Mouse, Key, Close, Pass, Shot } kind;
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

// Parses script text; `name` is the file name used in error messages. On a
// malformed line, no commands and the error of the first such line.
ParsedScript parse_script(const std::string& text, const std::string& name);
// The same, of the lines a reader gives (a file as it is read).
ParsedScript parse_script_lines(LineReader& in, const std::string& name);

// Carries out a script's commands, a kbhit() call at a time.
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    // What one kbhit() call carries out: the lines up to the next `pass`,
    // or nothing while a `pass N` holds. False once the script is used up.
    bool play(InputSink& sink);
    // Whether a `key` or `close` has been carried out, or end() called.
    bool ended() const { return ended_; }
    void end() { ended_ = true; }

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    long long idle_ = 0;
    bool ended_ = false;
};

}  // namespace bgi
