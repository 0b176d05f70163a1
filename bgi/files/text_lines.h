// text_lines.h - the line and word rules the layer's two readers share: the
// script (BGI_SCRIPT) and the trace read back by bgi-replay.
//
// - A line ends at '\n'; a '\r' before it is dropped, so a file written on
//   another system reads alike. Line numbers count every line from 1.
// - Words are separated by blanks or tabs; blanks before the first word are
//   skipped like any others, so an indented line is read, never dropped.
//   A line of blanks alone has no words.
// - A file is read as it comes, in chunks; a file and a text held in memory
//   alike have a bound on a line's length: no line, and no file without
//   line ends, can take the memory, and the page's scripts take the bound
//   of the scripted run's.
// - quoted() is how a message echoes a word from a file: control bytes and
//   bytes that are not printable UTF-8 are shown escaped (\x1b, \0), and a
//   long word is cut, so that a hostile file cannot reach the terminal.
//   escaped() is the same escaping, whole and without quotes: how every
//   message shows a path it was given (a file name may hold any byte).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bgi {

// The longest line a file may hold: far past any line the layer writes (a
// traced fillpoly of its 2048 corners is under 50 kB) or a script needs.
constexpr std::size_t kLongestLine = 1 << 20;

// How much of a word quoted() shows: enough to recognise it in a message.
constexpr int kMostShown = 32;
// The code points shown escaped besides the controls: those that turn or
// break the line they are shown in (the bidirectional marks and controls, the line
// and paragraph separators). The page quotes a link's words by these same
// rules (web/site_rules.mjs reads them from here).
struct CodePoints {
    char32_t first, last;
};
inline constexpr CodePoints kLineTurning[] = {{0x061C, 0x061C}, {0x200E, 0x200F}, {0x2028, 0x202E}, {0x2066, 0x2069}};

class LineReader {
public:
    // The lines of text held in memory, none longer than max_line bytes.
    explicit LineReader(std::string_view text, std::size_t max_line = kLongestLine);
    // The lines of the file open on fd (not closed here), none longer than
    // max_line bytes.
    LineReader(int fd, std::size_t max_line);

    // The next line, without its end. false at the end of the text, or when
    // the line cannot be read (error() then says why).
    bool next(std::string_view& line);
    // The number of the line last returned, or of the one that failed.
    long long number() const { return number_; }
    // Why next() stopped early ("" at a plain end): a read error or a line
    // past the bound.
    const std::string& error() const { return error_; }
    // Whether that was a line past the bound (else a read error).
    bool too_long() const { return too_long_; }
    // Whether the line last returned ran to the end of the text without a
    // line end (a file cut while it was written): the last line.
    bool cut() const { return cut_; }
    // Writes what is read from the file to the file open on copy too, as it
    // is read (a script from a pipe, kept to be read again); a failed write
    // stops the reading as a read error does.
    void copy_to(int copy) { copy_ = copy; }

private:
    bool fill();

    int fd_ = -1;
    int copy_ = -1;
    std::size_t max_line_ = 0;
    std::string buffer_;     // read from fd_, not yet returned
    std::string_view text_;  // what is left to split
    bool at_end_ = false;
    long long number_ = 0;
    std::string error_;
    bool too_long_ = false;
    bool cut_ = false;
};

// Takes the next word off the front of rest into word; false when rest
// holds no more words.
bool next_word(std::string_view& rest, std::string_view& word);

// The word in single quotes, escaped and cut as above.
std::string quoted(std::string_view word);
// The text escaped as above, whole, without quotes.
std::string escaped(std::string_view text);

}  // namespace bgi
