// script_backend.cpp - the scripted run: the script read from its file, and
// played a kbhit() call at a time, its end counting as a key.
#include "bgi/backends/script_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bgi/record/text_lines.h"

namespace bgi {

namespace {

class ScriptBackend : public Backend {
public:
    explicit ScriptBackend(std::vector<ScriptCommand> commands) : player_(std::move(commands)) {}

    void poll(InputSink& sink) override {
        // A used-up script ends the run as a key would, unless a key or
        // the close box already has.
        if (!player_.play(sink) && !player_.ended()) {
            player_.end();
            sink.key();
        }
    }

    void show(const Page&) override {}

private:
    ScriptPlayer player_;
};

}  // namespace

ParsedScript load_script(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ParsedScript result;
        result.error = path + ": cannot read script: " + std::strerror(errno);
        return result;
    }
    LineReader in(fd, kLongestLine);
    ParsedScript result = parse_script_lines(in, path);
    ::close(fd);
    return result;
}

std::unique_ptr<Backend> make_script_backend(std::vector<ScriptCommand> commands) {
    return std::make_unique<ScriptBackend>(std::move(commands));
}

}  // namespace bgi
