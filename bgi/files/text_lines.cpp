#include "bgi/files/text_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bgi {

namespace {

constexpr std::size_t kChunk = 1 << 16;

bool continuation(std::string_view s, std::size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// The length of the printable character that starts at s[i]: ASCII from the
// blank to '~', or a well-formed UTF-8 sequence of a code point that is
// neither a control (C1) nor one that turns or breaks the line it is shown
// in (the bidirectional controls, the line and paragraph separators).
// 0 for anything else, which is shown escaped.
std::size_t printable_length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return c >= 0x20 && c < 0x7F && c != '\\' ? 1 : 0;
    std::size_t n;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (!continuation(s, i + k)) return 0;
        cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode's last.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    if (cp < 0xA0) return 0;
    for (const CodePoints& turning : kLineTurning)
        if (cp >= turning.first && cp <= turning.last) return 0;
    return n;
}

// Writes the n bytes at p to fd; false, with errno saying why, when it cannot.
bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

LineReader::LineReader(std::string_view text, std::size_t max_line)
    : max_line_(max_line), text_(text), at_end_(true) {}

LineReader::LineReader(int fd, std::size_t max_line) : fd_(fd), max_line_(max_line) {}

bool LineReader::fill() {
    // Keep only what has not been returned yet, then read one chunk after it.
    buffer_.erase(0, buffer_.size() - text_.size());
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kChunk);
    ssize_t n;
    do n = ::read(fd_, buffer_.data() + kept, kChunk);
    while (n < 0 && errno == EINTR);
    if (n < 0) error_ = std::strerror(errno);
    if (n == 0) at_end_ = true;
    if (n > 0 && copy_ >= 0 && !write_all(copy_, buffer_.data() + kept, static_cast<std::size_t>(n))) {
        error_ = std::string("cannot keep a copy of it: ") + std::strerror(errno);
        n = -1;
    }
    buffer_.resize(kept + (n > 0 ? static_cast<std::size_t>(n) : 0));
    text_ = buffer_;
    return n >= 0;
}

bool LineReader::next(std::string_view& line) {
    if (!error_.empty()) return false;
    std::size_t end;
    while ((end = text_.find('\n')) == std::string_view::npos && !at_end_ && text_.size() <= max_line_)
        if (!fill()) return false;
    if (end == std::string_view::npos) end = text_.size();
    if (text_.empty()) return false;
    cut_ = end == text_.size();
    ++number_;
    if (end > max_line_) {
        error_ = "a line longer than " + std::to_string(max_line_) + " bytes";
        too_long_ = true;
        return false;
    }
    line = text_.substr(0, end);
    text_.remove_prefix(end < text_.size() ? end + 1 : end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

bool next_word(std::string_view& rest, std::string_view& word) {
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return false;
    }
    std::size_t end = rest.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = rest.size();
    word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return true;
}

namespace {

// Appends the printable characters of text as they are and every other byte
// escaped, up to `most` characters; returns how many bytes it took.
std::size_t append_escaped(std::string& out, std::string_view text, std::size_t most) {
    std::size_t i = 0;
    for (std::size_t shown = 0; i < text.size() && shown < most; ++shown) {
        if (const std::size_t n = printable_length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        if (c == 0) {
            out += "\\0";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            const char* digits = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return i;
}

}  // namespace

std::string quoted(std::string_view word) {
    std::string out = "'";
    const std::size_t taken = append_escaped(out, word, kMostShown);
    out += "'";
    if (taken < word.size()) out += "...";
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    append_escaped(out, text, text.size());
    return out;
}

}  // namespace bgi
