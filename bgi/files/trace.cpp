#include "bgi/files/trace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bgi/files/signals.h"
#include "bgi/files/text_lines.h"

namespace bgi {

namespace {

// One static buffer, so that a signal handler can write out what is in it:
// `committed` only ever covers whole lines.
constexpr unsigned kBufferSize = 1 << 16;
char buffer[kBufferSize];
std::atomic<unsigned> committed{0};
volatile std::sig_atomic_t flushing = 0;
int trace_fd = -1;

void write_all(int fd, const char* p, unsigned n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<unsigned>(w);
    }
}

void on_signal() {
    if (trace_fd >= 0 && !flushing) write_all(trace_fd, buffer, committed.load());
}

void at_exit() { trace().flush(); }

// "BGI_TRACE: cannot write PATH: REASON", the reason taken from errno first.
void report_failure(const char* path) {
    const int failure = errno;
    std::fprintf(stderr, "BGI_TRACE: cannot write %s: %s\n", escaped(path).c_str(), std::strerror(failure));
}

}  // namespace

constinit Trace the_trace;

bool Trace::open(const char* path) {
    path_ = path;
    // Not truncated before it is held: another run may be writing it.
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        report_failure(path);
        return false;
    }
    // A file is this run's alone (an advisory lock, held to the end): two
    // runs' lines interleaved would replay as neither. A device such as
    // /dev/null is anyone's.
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            std::fprintf(stderr, "BGI_TRACE: %s is in use by another run\n", escaped(path).c_str());
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        if (::ftruncate(fd_, 0) != 0) {
            report_failure(path);
            ::close(fd_);
            fd_ = -1;
            return false;
        }
    }
    trace_fd = fd_;
    std::atexit(at_exit);
    at_terminating_signal(on_signal);
    return true;
}

void Trace::fail() {
    report_failure(path_);
    ::close(fd_);
    fd_ = trace_fd = -1;
    failed_ = true;
}

void Trace::flush() {
    unsigned n = committed.load();
    if (fd_ < 0 || n == 0) return;
    flushing = 1;
    const char* p = buffer;
    unsigned left = n;
    while (left > 0) {
        ssize_t w = ::write(fd_, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            take_back_to_a_whole_line(p);
            committed = 0;
            flushing = 0;
            fail();
            return;
        }
        p += w;
        left -= static_cast<unsigned>(w);
    }
    committed = 0;
    flushing = 0;
}

// A write cut short (a file-size limit, a disk that filled during it) took
// the buffer up to written, maybe in the middle of a line: the file is cut
// back to the end of the last whole line, so that the trace still ends on
// one. errno stays the write's.
void Trace::take_back_to_a_whole_line(const char* written) {
    const int failure = errno;
    const char* whole = written;
    while (whole > buffer && whole[-1] != '\n') --whole;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (whole < written && at >= 0 && ::ftruncate(fd_, at - (written - whole)) != 0) {
        // A device or a pipe keeps what it took; a reader drops a last line
        // without its end.
    }
    errno = failure;
}

void Trace::append(const char* s, unsigned n) {
    if (committed.load() + n > kBufferSize) flush();
    std::memcpy(buffer + committed.load(), s, n);
    committed.store(committed.load() + n);
}

void Trace::call(const char* name, std::initializer_list<long long> args) {
    if (fd_ < 0) return;
    // Longest line: a name and a few 20-digit numbers.
    char line[256];
    char* p = line;
    char* end = line + sizeof line;
    for (const char* c = name; *c && p < end; ++c) *p++ = *c;
    for (long long a : args) {
        *p++ = ' ';
        p = std::to_chars(p, end, a).ptr;
    }
    *p++ = '\n';
    append(line, static_cast<unsigned>(p - line));
}

void Trace::call(const char* name, const int* args, int count, const int* more, int listed) {
    if (fd_ < 0) return;
    // Build the line in pieces; it is committed whole at the end.
    static char line[kBufferSize / 2];
    unsigned n = static_cast<unsigned>(std::strlen(name));
    std::memcpy(line, name, n);
    auto put = [&](int v) {
        if (n + 16 >= sizeof line) return;
        line[n++] = ' ';
        n = static_cast<unsigned>(std::to_chars(line + n, line + sizeof line, v).ptr - line);
    };
    for (int i = 0; i < count; ++i) put(args[i]);
    for (int i = 0; i < listed; ++i) put(more[i]);
    line[n++] = '\n';
    append(line, n);
}

}  // namespace bgi
