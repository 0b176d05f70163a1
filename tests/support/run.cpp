/*
 * Runs test programs and shell commands as child processes and gathers their exit status, output
 * and trace into a RunResult; it also reads and compares PNG pictures. run_program makes a
 * directory, writes the script there, starts the child, waits for it and then reads its files, and
 * that order matters: the script must be complete before the start and the files before the
 * reading. The list of made directories lasts for the whole process, and an exit handler works
 * through it at the end.
 */
#include "tests/support/run.h"

#include <fcntl.h>
#include <png.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

namespace {

// A file that cannot be opened reads as an empty string, so a program that wrote no trace gives an
// empty trace, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "a\n\nb\n" gives "a", "" and "b": a blank line is kept, but the final newline adds no extra
// line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The directories this process made. They go when it ends, unless one of
// its tests failed: then they stay, for a look at what the program left.
std::vector<std::string>& made_dirs() {
    // Never deleted, so the list is still there when the exit handler runs, whatever the order in
    // which static objects are destroyed.
    static auto* dirs = new std::vector<std::string>;
    return *dirs;
}

void remove_made_dirs() {
    if (!::testing::UnitTest::GetInstance()->Passed()) return;
    // With an error_code remove_all does not throw file system errors, which must not escape an
    // exit handler.
    std::error_code ignored;
    for (const auto& d : made_dirs()) std::filesystem::remove_all(d, ignored);
}

}  // namespace

std::string make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/bgi-run-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a null.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    // Tested before the push, so the handler is registered once, with the first directory.
    if (made_dirs().empty()) std::atexit(remove_made_dirs);
    made_dirs().push_back(buf.data());
    return buf.data();
}

Picture read_png(const std::string& path) {
    Picture pic;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
    // libpng converts whatever the file holds to this format, three bytes a pixel. It must be set
    // before PNG_IMAGE_SIZE, which depends on it: 800 x 600 needs 1,440,000 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return pic;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.rgb.resize(static_cast<size_t>(pic.width) * pic.height);
    // Bytes FF 80 00 become 0xFF8000.
    for (size_t i = 0; i < pic.rgb.size(); ++i)
        pic.rgb[i] = (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
    return pic;
}

bool RunResult::has_line(const std::string& line) const { return find(line) >= 0; }

int RunResult::find(const std::string& line, int from) const {
    // A negative start counts as 0. Passing the last result plus 1 finds the next equal line.
    for (size_t i = from < 0 ? 0 : from; i < trace.size(); ++i)
        if (trace[i] == line) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> RunResult::pass(int n) const {
    int seen = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        // seen goes up only on "setactivepage" lines, since || skips the increment for others.
        // With n = 2 the first such line makes it 1 and is passed over; the second starts the
        // copy. A trace that ends before "setvisualpage" gives the lines up to its end.
        if (trace[i].rfind("setactivepage", 0) != 0 || ++seen != n) continue;
        std::vector<std::string> lines;
        for (size_t j = i; j < trace.size(); ++j) {
            lines.push_back(trace[j]);
            if (trace[j].rfind("setvisualpage", 0) == 0) break;
        }
        return lines;
    }
    return {};
}

std::string program_path(const std::string& name) {
    const char* dir = std::getenv("BGI_BIN_DIR");
    if (dir && *dir) return std::string(dir) + "/" + name;
    // Tests and programs are built into the same folder.
    char self[4096];
    // readlink adds no null, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string here = n > 0 ? std::string(self, static_cast<size_t>(n)) : "./x";
    return here.substr(0, here.rfind('/')) + "/" + name;
}

pid_t start_program(const std::string& name, const std::string& dir, const std::vector<std::string>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // A test decides itself whether there is a display and a script.
        if (entry.rfind("BGI_", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0) continue;
        vars.push_back(entry);
    }
    // A later entry replaces an earlier one of the same name.
    for (const auto& e : env) {
        // The '=' stays in the prefix, so "BGI_TRACE=" does not match a longer name such as
        // "BGI_TRACE_X=". Each entry must contain one: without it the prefix is empty and matches
        // every variable.
        std::string prefix = e.substr(0, e.find('=') + 1);
        std::erase_if(vars, [&](const std::string& v) { return v.rfind(prefix, 0) == 0; });
        vars.push_back(e);
    }
    std::vector<char*> envp;
    // These pointers lead into the strings of vars, which must stay unchanged until execve.
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    std::string exe = program_path(name);
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Comes before the opens, whose relative names have to land in the run's directory.
        if (chdir(dir.c_str()) != 0) _exit(127);
        int out = open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        char* argv[] = {exe.data(), nullptr};
        execve(exe.c_str(), argv, envp.data());
        // Reached only when execve fails. _exit skips the exit handlers inherited from the parent,
        // which could otherwise remove the test's directories.
        _exit(127);
    }
    return pid;
}

RunResult run_program(const std::string& name, const std::string& script,
                      const std::vector<std::string>& extra_env) {
    RunResult r;
    r.dir = make_temp_dir();
    {
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the program starts.
        std::ofstream(r.dir + "/script") << script;
    }
    std::vector<std::string> env = {"BGI_SCRIPT=" + r.dir + "/script", "BGI_TRACE=" + r.dir + "/trace"};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    pid_t pid = start_program(name, r.dir, env);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 1 gives 1; a death by SIGKILL (9) gives 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(r.dir + "/stdout");
    r.err = slurp(r.dir + "/stderr");
    r.trace = split_lines(slurp(r.dir + "/trace"));
    return r;
}

RunResult run_command(const std::string& command) {
    RunResult r;
    r.dir = make_temp_dir();
    // The parentheses make the redirections cover the whole command, so "a; b" has the output of
    // both caught.
    const std::string line =
        "cd '" + r.dir + "' && (" + command + ") </dev/null >'" + r.dir + "/stdout' 2>'" + r.dir + "/stderr'";
    const int status = std::system(line.c_str());
    r.status = status == -1 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(r.dir + "/stdout");
    r.err = slurp(r.dir + "/stderr");
    return r;
}

std::string pixel_at(const Picture& p, int x, int y) {
    // Also keeps at() from indexing the empty vector of a picture that could not be read.
    if (p.width != 800 || p.height != 600) return "no picture";
    return pixel_text(x, y, p.at(x, y));
}

std::string pixel_text(int x, int y, std::uint32_t rgb) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d) %06X", x, y, rgb);
    return buf;
}

std::string compare_pictures(const Picture& expected, const Picture& actual) {
    auto save = [](const Picture& p, const char* path) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = p.width;
        image.height = p.height;
        image.format = PNG_FORMAT_RGB;
        std::vector<unsigned char> bytes;
        for (auto c : p.rgb) {
            bytes.push_back(c >> 16 & 0xFF);
            bytes.push_back(c >> 8 & 0xFF);
            bytes.push_back(c & 0xFF);
        }
        // The row stride of 0 means rows packed end to end, as built above.
        png_image_write_to_file(&image, path, 0, bytes.data(), 0, nullptr);
    };
    std::ostringstream msg;
    if (expected.width != actual.width || expected.height != actual.height) {
        msg << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
            << "x" << expected.height;
    } else {
        // The break leaves only the current row; the test on msg stops the outer loop. The pixel
        // reported is the topmost difference, and the leftmost in its row.
        for (int y = 0; y < expected.height && msg.str().empty(); ++y)
            for (int x = 0; x < expected.width; ++x)
                if (expected.at(x, y) != actual.at(x, y)) {
                    char buf[128];
                    std::snprintf(buf, sizeof buf, "first difference at (%d, %d): expected %06X, got %06X",
                                  x, y, expected.at(x, y), actual.at(x, y));
                    msg << buf;
                    break;
                }
    }
    // Equal pictures return here, before any directory is made.
    if (msg.str().empty()) return "";
    std::string dir = make_temp_dir();
    save(expected, (dir + "/expected.png").c_str());
    save(actual, (dir + "/actual.png").c_str());
    return msg.str() + " (pictures in " + dir + ")";
}
