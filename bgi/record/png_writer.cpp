#include "bgi/record/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bgi {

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
    // full disk leaves no truncated picture. A path that is there and is no
    // file (a device such as /dev/full, a folder) is opened as it is.
    struct stat st;
    const bool in_place = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string temp = path.substr(0, base) + "." + path.substr(base) + ".XXXXXX";
    int fd = -1;
    if (in_place) {
        fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else if ((fd = ::mkstemp(temp.data())) >= 0) {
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
        if (fd >= 0 && !in_place) ::unlink(temp.c_str());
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
    if (!in_place && ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!in_place && !ok) ::unlink(temp.c_str());
    return ok;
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
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

Hold hold_folder(const std::string& dir, std::string& error) {
    // Never closed: the lock goes with the process. The file stays, empty;
    // removing it would let a third run lock a new file beside a held one.
    const int fd = ::open((dir + "/.bgi-shots.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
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
