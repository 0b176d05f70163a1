// alloc_count - a test-only preload that counts heap allocations per pass.
//
// Loaded with LD_PRELOAD into a program that runs with BGI_TRACE on. It
// forwards every allocation to the C library and counts it against the
// number of "kbhit" trace lines written so far: kbhit() flushes the trace
// at its end, so the count stands at k from the end of the k-th kbhit()
// until the next one's flush, which covers pass k and the events the next
// kbhit() delivers. At exit it writes "k count" lines, one per k with any
// allocation, to the file named by ALLOC_COUNT_REPORT.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

constexpr unsigned kMaxPasses = 1u << 16;
unsigned long long counts[kMaxPasses];
unsigned kbhits = 0;

// Per file descriptor: how much of "kbhit " the current line has matched, or
// -1 once it cannot be a kbhit line.
constexpr int kMaxFd = 1024;
signed char matched[kMaxFd];
constexpr char kPrefix[] = "kbhit ";

void count() { ++counts[kbhits < kMaxPasses ? kbhits : kMaxPasses - 1]; }

void scan(int fd, const char* p, size_t n) {
    if (fd < 0 || fd >= kMaxFd) return;
    for (size_t i = 0; i < n; ++i) {
        signed char& m = matched[fd];
        if (p[i] == '\n') {
            m = 0;
        } else if (m >= 0) {
            m = p[i] == kPrefix[m] ? m + 1 : -1;
            if (m == 6) ++kbhits, m = -1;
        }
    }
}

void put(int fd, const char* s) { syscall(SYS_write, fd, s, std::strlen(s)); }

void put_number(int fd, unsigned long long v) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10), v /= 10; while (v);
    char out[24];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    out[n] = 0;
    put(fd, out);
}

__attribute__((destructor)) void report() {
    const char* path = std::getenv("ALLOC_COUNT_REPORT");
    if (!path) return;
    int fd = static_cast<int>(syscall(SYS_open, path, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd < 0) return;
    for (unsigned k = 0; k < kMaxPasses; ++k) {
        if (!counts[k]) continue;
        put_number(fd, k);
        put(fd, " ");
        put_number(fd, counts[k]);
        put(fd, "\n");
    }
    syscall(SYS_close, fd);
}

}  // namespace

extern "C" {

void* malloc(size_t n) { return count(), __libc_malloc(n); }
void* calloc(size_t a, size_t b) { return count(), __libc_calloc(a, b); }
void* realloc(void* p, size_t n) { return count(), __libc_realloc(p, n); }
void* memalign(size_t a, size_t n) { return count(), __libc_memalign(a, n); }
void* aligned_alloc(size_t a, size_t n) { return count(), __libc_memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n) {
    count();
    void* p = __libc_memalign(a, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

ssize_t write(int fd, const void* buf, size_t n) {
    scan(fd, static_cast<const char*>(buf), n);
    return syscall(SYS_write, fd, buf, n);
}

}  // extern "C"
