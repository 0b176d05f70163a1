// The commands around the programs: `make run` with a name that is not one
// in programs.json, a benchmark's window mode with a scene it does not have, and
// the server of `make serve-web`.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "programs.h"
#include "tests/support/run.h"

namespace {

// The real Makefile of the source tree, on a build folder that does not
// exist: a refused name must leave it so (nothing installed, configured or
// built). bgi_probe is built with the tests, and is still no program to
// run; the script refuses it as well when called on its own.
TEST(MakeRun, ANameNotInTheListIsRefusedBeforeAnythingIsBuilt) {
    const std::string source = BGI_SOURCE_DIR;
    const std::string build = make_temp_dir() + "/build";
    // Not the jobserver of a make that runs this suite.
    const std::string make = "cd '" + source + "' && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make BUILD='" + build + "' ";
    const struct {
        std::string command, name;
    } cases[] = {
        {make + "run P=nosuch", "nosuch"},
        {make + "run P=bgi_probe", "bgi_probe"},
        {make + "run P=", ""},
        {"sh '" + source + "/cmake/run.sh' '" + program_path("..") + "' bgi_probe", "bgi_probe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const RunResult r = run_command(c.command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("no program named '" + c.name + "'\n", 0), 0u) << r.err;
        for (const programs::Program& p : programs::kAll) EXPECT_NE(r.err.find(p.name), std::string::npos) << p.name;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(std::filesystem::exists(build));
    }
}

// Without a display, `make run` plays the program's demo headless: it names
// the picture the demo ends on (there, and whole) and the browser's page as
// the way to use the program with the mouse.
TEST(MakeRun, WithoutADisplayTheDemoRunsAndSaysWhereItsPictureIsAndWhatIsInteractive) {
    const programs::Program& p = programs::kAll[0];
    const RunResult r = run_command("env -u DISPLAY -u WAYLAND_DISPLAY sh '" + std::string(BGI_SOURCE_DIR) +
                                    "/cmake/run.sh' '" + program_path("..") + "' " + p.name);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string said = "the demo's picture: ";
    const std::size_t at = r.out.find(said);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string picture = r.out.substr(at + said.size(), r.out.find('\n', at) - at - said.size());
    EXPECT_EQ(picture.front(), '/') << picture;
    EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << picture;
    EXPECT_NE(r.out.find("make serve-web"), std::string::npos) << r.out;
}

#ifdef BGI_BENCH_BUILT
// A scene name is looked up before the display, so that a wrong one is told
// on a machine with no display too (these runs have none).
TEST(BenchWindow, AnUnknownSceneIsNamedWithTheScenesEvenWithoutADisplay) {
    struct Case {
        std::string bench;
        const char* args;
        std::string message;
    };
    std::vector<Case> cases = {
        {"bench_surface", "--window nosuch", "no scene's name holds 'nosuch'; the scenes are:\n"},
        {"bench_surface", "--window nosuch", "\n  surface_view/fill_edges\n"},
        {"bench_surface", "--window fill", "--window needs a display"},
        {"bench_surface", "--window", "--window needs a display"},
        {"bench_surface", "--window fill turned", "--window takes one scene name at most, not 'turned' as well"},
    };
    // Each program's scenes in its folder's bench.
    for (const programs::Program& p : programs::kAll)
        cases.push_back({std::string("bench_") + p.folder, "--window nosuch", std::string("\n  ") + p.name + "/"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bench + " " + c.args);
        const RunResult r = run_command("env -u DISPLAY -u WAYLAND_DISPLAY " + program_path(c.bench) + " " + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}
#endif

// The first line of the answer to a raw request on 127.0.0.1:port.
std::string status_line(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // A server that does not answer fails the case, not the whole run.
    const timeval wait = {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        char chunk[4096];
        for (ssize_t n; answer.find("\r\n") == std::string::npos && (n = read(fd, chunk, sizeof chunk)) > 0;)
            answer.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

// make serve-web's server on the site that make web built: the site's files
// and nothing of CMake's, odd requests answered without a traceback, and a
// port that is taken refused with status 2.
TEST(ServeWeb, ServesTheSiteAloneAndAnswersOddRequestsWithoutATraceback) {
    const std::string source = BGI_SOURCE_DIR, site = source + "/build-web";
    if (!std::filesystem::exists(site + "/index.html")) GTEST_SKIP() << "no site in " << site << ": make web";
    const std::string dir = make_temp_dir();
    const std::string serve = "python3 '" + source + "/cmake/serve.py' '" + site + "' ";
    const pid_t server = fork();
    if (server == 0) {
        const std::string line = "exec " + serve + "0 >'" + dir + "/out' 2>'" + dir + "/err'";
        execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
        _exit(127);
    }
    // Its first line names the port it took.
    int port = 0;
    for (int i = 0; i < 100 && port == 0; ++i) {
        usleep(50000);
        std::ifstream out(dir + "/out");
        std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find("http://127.0.0.1:");
        if (at != std::string::npos) port = std::atoi(text.c_str() + at + 17);
    }
    ASSERT_GT(port, 0);
    const struct {
        std::string request, status;
    } cases[] = {
        {"GET / HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
        {"GET /bezier_edit.wasm HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
        {"GET /cmake/CMakeCache.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not found"},
        {"GET /compile_commands.json HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not found"},
        {"GET /%00 HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not found"},
        {"GET /%ff HTTP/1.0\r\n\r\n", "HTTP/1.0 400 Bad request"},
        {"GET /../Makefile HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not found"},
        {"GET /%2e%2e/README.md HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not found"},
        {"BREW / HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Unsupported method ('BREW')"},
        {std::string("GET / HTTP/1.0\r\nHost: \xff") + '\0' + "\r\n\r\n", "HTTP/1.0 200 OK"},
        {"GET / HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
    };
    for (const auto& c : cases) EXPECT_EQ(status_line(port, c.request), c.status) << c.request;

    const RunResult taken = run_command(serve + std::to_string(port));
    EXPECT_EQ(taken.status, 2);
    EXPECT_EQ(taken.err, "serve-web: port " + std::to_string(port) +
                             " on 127.0.0.1 is taken; give another with WEB_PORT=N, or WEB_PORT=0 for a free one\n");

    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::ifstream err(dir + "/err");
    const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log.find("Traceback"), std::string::npos) << log;
    // The requests it answered are not logged; each it could not, one line
    // (a client gone early may add its own).
    EXPECT_EQ(log.find("'GET / HTTP/1.0'"), std::string::npos) << log;
    int refused = 0;
    for (std::size_t at = 0; (at = log.find("': code ", at)) != std::string::npos; ++at) ++refused;
    EXPECT_EQ(refused, 7) << log;
}

}  // namespace
