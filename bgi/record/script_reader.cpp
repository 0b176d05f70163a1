// script_reader.cpp - the script language of BGI_SCRIPT: its lines read
// into commands, and the commands carried out a kbhit() call at a time.
#include "bgi/record/script_reader.h"

#include <string_view>

#include "bgi/record/text_lines.h"

namespace bgi {

namespace {

// The error texts in parse_line spell out this limit and the next one as literals, so a changed
// limit needs its message changed too.
constexpr long long kMaxCoordinate = 65535;
constexpr long long kMaxPasses = 2147483647;

// Plain decimal digits only; false on anything else or on a value past limit.
bool parse_number(const std::string& word, long long limit, long long& out) {
    // Twelve digits at most keep v far inside a long long, so the loop needs no overflow test.
    // Leading zeros count towards the twelve.
    if (word.empty() || word.size() > 12) return false;
    long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // out is written only on success; a refused word leaves the caller's value as it was.
    if (v > limit) return false;
    out = v;
    return true;
}

std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    for (std::string_view w; next_word(line, w);) words.emplace_back(w);
    return words;
}

// Parses one non-blank, non-comment line; returns "" or the reason it is malformed.
std::string parse_line(const std::vector<std::string>& w, ScriptCommand& cmd) {
    // The caller must pass at least one word; parse_script_lines skips lines that have none.
    const std::string& verb = w[0];
    const size_t args = w.size() - 1;
    for (const MouseWord& m : kMouseWords) {
        if (verb != m.word) continue;
        if (args != 2) return "'" + verb + "' takes 2 coordinates, X and Y";
        long long x, y;
        if (!parse_number(w[1], kMaxCoordinate, x) || !parse_number(w[2], kMaxCoordinate, y))
            return "coordinates of '" + verb + "' must be whole numbers from 0 to 65535";
        cmd.kind = ScriptCommand::Mouse;
        cmd.code = m.code;
        cmd.x = static_cast<int>(x);
        cmd.y = static_cast<int>(y);
        return "";
    }
    if (verb == kKeyWord || verb == kCloseWord) {
        if (args != 0) return "'" + verb + "' takes no arguments";
        cmd.kind = verb == kKeyWord ? ScriptCommand::Key : ScriptCommand::Close;
        return "";
    }
    if (verb == kPassWord) {
        if (args > 1) return "'pass' takes at most one count";
        cmd.kind = ScriptCommand::Pass;
        cmd.count = 1;
        // The count is parsed straight into cmd.count, so the test for 0 sees the new value: `pass
        // 0` parses but is refused, while a bare `pass` keeps the 1 set above.
        if (args == 1 && (!parse_number(w[1], kMaxPasses, cmd.count) || cmd.count == 0))
            return "the count of 'pass' must be a whole number from 1 to 2147483647";
        return "";
    }
    if (verb == kShotWord) {
        if (args != 1) return "'shot' takes one file name";
        cmd.kind = ScriptCommand::Shot;
        cmd.path = w[1];
        return "";
    }
    return "unknown command " + quoted(verb);
}

}  // namespace

// A script's commands line by line, up to its first bad line.
ParsedScript parse_script_lines(LineReader& in, const std::string& name) {
    ParsedScript result;
    for (std::string_view line; in.next(line);) {
        std::vector<std::string> w = words_of(line);
        // The empty test must come first, since w[0] does not exist on a blank line.
        if (w.empty() || w[0][0] == '#') continue;
        ScriptCommand cmd;
        // kind has no default of its own; parse_line replaces this placeholder whenever it
        // succeeds.
        cmd.kind = ScriptCommand::Key;
        std::string why = parse_line(w, cmd);
        if (!why.empty()) {
            result.error = name + ":" + std::to_string(in.number()) + ": " + why;
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    // Tested before the general error, because an overlong line also has its text in error() but
    // is reported with its line number.
    if (in.too_long()) {
        result.error = name + ":" + std::to_string(in.number()) + ": " + in.error();
        result.commands.clear();
    } else if (!in.error().empty()) {
        result.error = name + ": cannot read script: " + in.error();
        result.commands.clear();
    }
    return result;
}

ParsedScript parse_script(const std::string& text, const std::string& name) {
    LineReader in(text);
    return parse_script_lines(in, name);
}

bool ScriptPlayer::play(InputSink& sink) {
    // After `pass 3` the call that reached it leaves idle_ at 2, so two more calls return here and
    // the one after them goes on with the script.
    if (idle_ > 0) {
        --idle_;
        return true;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            case ScriptCommand::Mouse: sink.mouse(c.code, c.x, c.y); break;
            // ended_ is set before the sink is called, so it already holds during the callback.
            // The loop does not stop here: commands up to the next `pass` still run.
            case ScriptCommand::Key: ended_ = true; sink.key(); break;
            case ScriptCommand::Close: ended_ = true; sink.close(); break;
            case ScriptCommand::Shot: sink.shot(c.path); break;
            case ScriptCommand::Pass: idle_ = c.count - 1; return true;
        }
    }
    // The call that runs the last commands returns false too, unless a `pass` ends them.
    return false;
}

}  // namespace bgi
