// script_reader.cpp - the script language of BGI_SCRIPT: its lines read
// into commands, and the commands carried out a kbhit() call at a time.
#include "bgi/backends/script_reader.h"

#include <string_view>

#include "bgi/files/text_lines.h"

namespace bgi {

namespace {

constexpr long long kMaxCoordinate = 65535;
constexpr long long kMaxPasses = 2147483647;

// Plain decimal digits only; false on anything else or on a value past limit.
bool parse_number(std::string_view word, long long limit, long long& out) {
    if (word.empty() || word.size() > 12) return false;
    long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > limit) return false;
    out = v;
    return true;
}

// The most arguments a command takes: a mouse command's X and Y.
constexpr int kMostArguments = 2;

// Parses a command: its verb and its first arguments, count of them (one
// past kMostArguments when the line holds more). Returns "" or the reason
// it is malformed.
std::string parse_command(std::string_view verb, const std::string_view* w, int count, ScriptCommand& cmd) {
    for (const MouseWord& m : kMouseWords) {
        if (verb != m.word) continue;
        if (count != 2) return std::string("'") + m.word + "' takes 2 coordinates, X and Y";
        long long x, y;
        if (!parse_number(w[0], kMaxCoordinate, x) || !parse_number(w[1], kMaxCoordinate, y))
            return std::string("coordinates of '") + m.word + "' must be whole numbers from 0 to 65535";
        cmd.kind = ScriptCommand::Mouse;
        cmd.code = m.code;
        cmd.x = static_cast<int>(x);
        cmd.y = static_cast<int>(y);
        return "";
    }
    if (verb == kKeyWord || verb == kCloseWord) {
        const bool key = verb == kKeyWord;
        if (count != 0) return std::string("'") + (key ? kKeyWord : kCloseWord) + "' takes no arguments";
        cmd.kind = key ? ScriptCommand::Key : ScriptCommand::Close;
        return "";
    }
    if (verb == kPassWord) {
        if (count > 1) return "'pass' takes at most one count";
        cmd.kind = ScriptCommand::Pass;
        cmd.count = 1;
        if (count == 1 && (!parse_number(w[0], kMaxPasses, cmd.count) || cmd.count == 0))
            return "the count of 'pass' must be a whole number from 1 to 2147483647";
        return "";
    }
    if (verb == kShotWord) {
        if (count != 1) return "'shot' takes one file name";
        cmd.kind = ScriptCommand::Shot;
        cmd.path.assign(w[0]);
        return "";
    }
    return "unknown command " + quoted(verb);
}

}  // namespace

bool ScriptReader::next(ScriptCommand& cmd) {
    for (std::string_view line; in_.next(line);) {
        std::string_view rest = line, verb;
        if (!next_word(rest, verb) || verb[0] == '#') continue;
        std::string_view w[kMostArguments + 1];
        int count = 0;
        while (count <= kMostArguments && next_word(rest, w[count])) ++count;
        // A shot's path keeps its capacity from one shot to the next.
        cmd.path.clear();
        const std::string why = parse_command(verb, w, count, cmd);
        if (why.empty()) return true;
        error_ = name_ + ":" + std::to_string(in_.number()) + ": " + why;
        return false;
    }
    if (in_.too_long())
        error_ = name_ + ":" + std::to_string(in_.number()) + ": " + in_.error();
    else if (!in_.error().empty())
        error_ = name_ + ": cannot read script: " + in_.error();
    return false;
}

// A script's commands line by line, up to its first bad line.
ParsedScript parse_script_lines(LineReader& in, const std::string& name) {
    ParsedScript result;
    ScriptReader reader(in, name);
    for (ScriptCommand cmd; reader.next(cmd);) result.commands.push_back(cmd);
    if (!reader.error().empty()) {
        result.error = reader.error();
        result.commands.clear();
    }
    return result;
}

ParsedScript parse_script(const std::string& text, const std::string& name) {
    LineReader in(text);
    return parse_script_lines(in, name);
}

const ScriptCommand* ScriptPlayer::take() {
    if (reader_) return reader_->next(read_) ? &read_ : nullptr;
    return next_ < commands_.size() ? &commands_[next_++] : nullptr;
}

bool ScriptPlayer::play(InputSink& sink) {
    if (idle_ > 0) {
        --idle_;
        return true;
    }
    while (const ScriptCommand* next = take()) {
        const ScriptCommand& c = *next;
        switch (c.kind) {
            case ScriptCommand::Mouse: sink.mouse(c.code, c.x, c.y); break;
            case ScriptCommand::Key: ended_ = true; sink.key(); break;
            case ScriptCommand::Close: ended_ = true; sink.close(); break;
            case ScriptCommand::Shot: sink.shot(c.path); break;
            case ScriptCommand::Pass: idle_ = c.count - 1; return true;
        }
    }
    return false;
}

}  // namespace bgi
