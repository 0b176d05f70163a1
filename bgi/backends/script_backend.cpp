// script_backend.cpp - the scripted run: the script checked whole from its
// file, then played a kbhit() call at a time as the file is read again, its
// end counting as a key.
#include "bgi/backends/script_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bgi/files/text_lines.h"

namespace bgi {

namespace {

class ScriptBackend : public Backend {
public:
    // Plays the checked script open on fd, from where fd stands.
    ScriptBackend(int fd, const std::string& name) : fd_(fd), lines_(fd, kLongestLine), reader_(lines_, name) {}
    ~ScriptBackend() override { ::close(fd_); }

    void poll(InputSink& sink) override {
        if (player_.play(sink)) return;
        // A line that was sound when the run began and is not now: the file
        // was changed under the run. It stops there, as at initwindow.
        if (!reader_.error().empty()) {
            std::fprintf(stderr, "%s\n", reader_.error().c_str());
            std::exit(2);
        }
        // A used-up script ends the run as a key would, unless a key or
        // the close box already has.
        if (!player_.ended()) {
            player_.end();
            sink.key();
        }
    }

    void show(const Page&) override {}

private:
    int fd_;
    LineReader lines_;
    ScriptReader reader_;
    ScriptPlayer player_{reader_};
};

// An unnamed file in TMPDIR (or /tmp), gone with the process however it
// ends; -1, with errno set, when none can be made.
int unnamed_file() {
    const char* dir = std::getenv("TMPDIR");
    return ::open(dir && *dir ? dir : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

}  // namespace

std::unique_ptr<Backend> make_script_backend(const std::string& path, const ScriptCheck& check, std::string& error) {
    const std::string name = escaped(path);
    error.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = name + ": cannot read script: " + std::strerror(errno);
        return nullptr;
    }
    // A file is read again from its start; anything else (a pipe, a
    // terminal) is kept as it is checked, in an unnamed file read in its place.
    struct stat st;
    int again = fd;
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        again = unnamed_file();
        if (again < 0) {
            error = name + ": cannot read script: cannot keep a copy of it: " + std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
    }
    LineReader lines(fd, kLongestLine);
    if (again != fd) lines.copy_to(again);
    ScriptReader reader(lines, name);
    for (ScriptCommand c; error.empty() && reader.next(c);) error = check(c);
    if (again != fd) ::close(fd);
    if (error.empty()) error = reader.error();
    if (error.empty() && ::lseek(again, 0, SEEK_SET) != 0)
        error = name + ": cannot read script: " + std::strerror(errno);
    if (!error.empty()) {
        ::close(again);
        return nullptr;
    }
    return std::make_unique<ScriptBackend>(again, name);
}

}  // namespace bgi
