#include "bgi/files/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bgi/files/signals.h"
#include "bgi/files/text_lines.h"

namespace bgi {

namespace {

// The temporary of the picture being written (or the probe of a folder),
// removed if a signal ends the run before it is renamed or removed.
char unfinished[4096];
volatile std::sig_atomic_t has_unfinished = 0;

void remove_unfinished() {
    if (has_unfinished) ::unlink(unfinished);
}

// mkstemp on name, made where the signal's hook sees it from the first
// moment the file may exist; name then holds the file's name.
int make_unfinished(std::string& name) {
    at_terminating_signal(remove_unfinished);
    std::memcpy(unfinished, name.c_str(), name.size() + 1);
    has_unfinished = 1;
    const int fd = ::mkstemp(unfinished);
    const int failure = errno;
    if (fd < 0) has_unfinished = 0;
    name = unfinished;
    errno = failure;
    return fd;
}

// Removes the file make_unfinished made.
void remove_made(const std::string& name) {
    ::unlink(name.c_str());
    has_unfinished = 0;
}

}  // namespace

bool write_png(const std::string& path, const Page& p, std::string& error) {
    static unsigned char rgb[kHeight][kWidth * 3];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t c = p.px[y][x];
            rgb[y][3 * x] = static_cast<unsigned char>(c >> 16);
            rgb[y][3 * x + 1] = static_cast<unsigned char>(c >> 8);
            rgb[y][3 * x + 2] = static_cast<unsigned char>(c);
        }
    // A picture appears whole or not at all: it is written under a
    // temporary name in its own folder and renamed when complete, so that a
    // full disk leaves no truncated picture. Only a file is replaced: a link
    // would be written through, a FIFO would hang the run, a device would
    // take a picture that never appears.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = S_ISLNK(st.st_mode) ? "it is a symbolic link, not a file"
                : S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                                      : "it is not a regular file";
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string temp = path.substr(0, base) + "." + path.substr(base) + ".XXXXXX";
    if (temp.size() >= sizeof unfinished) {
        error = std::strerror(ENAMETOOLONG);
        return false;
    }
    const int fd = make_unfinished(temp);
    if (fd >= 0) {
        // mkstemp makes it for its owner alone; a picture gets the usual mode.
        static const mode_t mask = [] {
            const mode_t m = ::umask(0);
            ::umask(m);
            return m;
        }();
        ::fchmod(fd, 0666 & ~mask);
    }
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        if (fd >= 0) remove_made(temp);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    errno = 0;
    bool ok = png_image_write_to_stdio(&image, f, 0, rgb, kWidth * 3, nullptr) != 0;
    // A write that failed (a full disk) says why in errno; libpng only says "Write Error".
    if (!ok) error = errno ? std::strerror(errno) : image.message;
    if (std::fclose(f) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    png_image_free(&image);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) remove_made(temp);
    has_unfinished = 0;
    return ok;
}

bool replaces_only_a_picture(const std::string& path, std::string& error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    // A FIFO put there since is not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("it cannot be read to see that it is a picture: ") + std::strerror(errno);
        return false;
    }
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char first[sizeof kSignature];
    const bool picture = ::read(fd, first, sizeof first) == sizeof first && std::memcmp(first, kSignature, sizeof first) == 0;
    ::close(fd);
    if (!picture) error = "it is a file that is not a PNG picture, and a shot replaces only a picture";
    return picture;
}

bool can_write_into(const std::string& dir, std::string& error) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = std::strerror(ENOTDIR);
        return false;
    }
    std::string probe = dir + "/.bgi-XXXXXX";
    if (probe.size() >= sizeof unfinished) {
        error = std::strerror(ENAMETOOLONG);
        return false;
    }
    const int fd = make_unfinished(probe);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    remove_made(probe);
    return true;
}

Hold hold_folder(const std::string& dir, std::string& error) {
    // Never closed: the lock goes with the process. The file stays, empty;
    // removing it would let a third run lock a new file beside a held one.
    // Only a file of the folder's own: a link would make or lock a file
    // elsewhere, and a FIFO or a device is no lock.
    const std::string path = dir + "/.bgi-shots.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? escaped(path) + " is a symbolic link, not a file" : std::strerror(errno);
        return Hold::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = escaped(path) + " is not a regular file";
        ::close(fd);
        return Hold::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Hold::Held;
    const int failure = errno;
    ::close(fd);
    if (failure == EWOULDBLOCK) return Hold::InUse;
    error = std::strerror(failure);
    return Hold::Failed;
}

}  // namespace bgi
