// The layer's own faults, on the real programs: an output that cannot be
// made stops the run at once and one that fails later ends it with status
// 2; a display that cannot be opened ends the run at once with one line and
// status 2, never a hang.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "programs.h"
#include "tests/support/run.h"

namespace {

// Outputs asked for that cannot be made at all stop the run at initwindow,
// before anything is drawn: one line naming the path, and status 2.
TEST(RobustLayer, AnOutputThatCannotBeMadeStopsTheRunAtInitwindow) {
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/file") << "not a folder\n";
    // A folder this process cannot write into, and why: one it may not
    // write, or for root, who may write anywhere, one of the kernel's.
    std::string locked, locked_reason;
    mkdir((dir + "/locked").c_str(), 0555);
    for (const std::string& d : {dir + "/locked", std::string("/sys")}) {
        const std::string probe = d + "/probe";
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            locked = d, locked_reason = std::strerror(errno);
            break;
        }
        close(fd);
        unlink(probe.c_str());
    }
    struct Case {
        std::string env, line;
    };
    std::vector<Case> cases = {
        {"BGI_SHOTS=" + dir + "/missing", "BGI_SHOTS: cannot write into " + dir + "/missing: No such file or directory\n"},
        {"BGI_SHOTS=" + dir + "/file", "BGI_SHOTS: cannot write into " + dir + "/file: Not a directory\n"},
        {"BGI_TRACE=" + dir + "/missing/trace", "BGI_TRACE: cannot write " + dir + "/missing/trace: No such file or directory\n"},
        {"BGI_TRACE=" + dir, "BGI_TRACE: cannot write " + dir + ": Is a directory\n"},
    };
    if (!locked.empty())
        cases.push_back({"BGI_SHOTS=" + locked, "BGI_SHOTS: cannot write into " + locked + ": " + locked_reason + "\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        RunResult r = run_program("bezier_edit", "down 300 300\npass\nshot a.png\n", {c.env});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out, "");
        // Nothing ran: a trace that could be made holds initwindow alone, and no picture came.
        EXPECT_EQ(r.trace, c.env.rfind("BGI_TRACE", 0) == 0 ? std::vector<std::string>{}
                                                            : std::vector<std::string>{"initwindow 800 600"});
        EXPECT_EQ(r.picture("a.png").width, 0);
    }
}

// An output that fails during the run is reported at once, the run goes on
// to its end, and the program ends with status 2 instead of 1: a shot into
// a folder that is not there, and, where /dev/full stands for a full disk,
// a shot and the trace written there.
TEST(RobustLayer, AnOutputThatFailsLaterIsReportedAndTheRunEndsWithStatus2) {
    const std::string dir = make_temp_dir();
    struct Case {
        std::string shot;
        std::vector<std::string> env;
        std::string line;
    };
    std::vector<Case> cases = {
        {dir + "/missing/a.png", {}, "BGI_SCRIPT: cannot write picture " + dir + "/missing/a.png: No such file or directory\n"},
        // A path's bytes that would move or recolour the terminal are shown escaped.
        {dir + "/missing/\x1b[2J.png", {},
         "BGI_SCRIPT: cannot write picture " + dir + "/missing/\\x1b[2J.png: No such file or directory\n"},
    };
    if (access("/dev/full", W_OK) == 0) {
        // A device is never written for a picture: it would take it and show nothing.
        cases.push_back({"/dev/full", {}, "BGI_SCRIPT: cannot write picture /dev/full: it is not a regular file\n"});
        cases.push_back({"a.png", {"BGI_TRACE=/dev/full"}, "BGI_TRACE: cannot write /dev/full: No space left on device\n"});
    }
    for (const Case& c : cases) {
        for (const programs::Program& p : programs::kAll) {
            const char* name = p.name;
            SCOPED_TRACE(std::string(name) + " " + c.line);
            RunResult r = run_program(name, "down 300 300\nmove 310 320\npass 4\nup 310 320\nshot " + c.shot +
                                                "\npass\nshot ok.png\n",
                                      c.env);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, c.line);
            // The run went on: the shot after the failure was written, and a
            // trace that works runs to the key that ended it.
            EXPECT_EQ(r.picture("ok.png").width, 800);
            if (c.env.empty()) {
                ASSERT_FALSE(r.trace.empty());
                EXPECT_EQ(r.trace.back(), "kbhit 1");
            }
        }
    }
}

// Whether another process holds path's advisory lock.
bool held_elsewhere(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// Two runs given one trace, or one shots folder: the second is refused at
// initwindow, naming which, with status 2, and the first's outputs are its
// own. The first run reads its script from a pipe, so that it holds both
// outputs and waits in initwindow, before its first pass, until it is fed.
TEST(RobustLayer, ASecondRunGivenTheSameTraceOrShotsFolderIsRefused) {
    const std::string dir = make_temp_dir(), first = dir + "/first", shots = dir + "/shots";
    const std::string trace = dir + "/trace", script = dir + "/script";
    mkdir(first.c_str(), 0755);
    mkdir(shots.c_str(), 0755);
    ASSERT_EQ(mkfifo(script.c_str(), 0644), 0);
    const pid_t holder = start_program("bezier_edit", first, {"BGI_SCRIPT=" + script, "BGI_TRACE=" + trace,
                                                              "BGI_SHOTS=" + shots});
    for (int i = 0; i < 1000 && !(held_elsewhere(trace) && held_elsewhere(shots + "/.bgi-shots.lock")); ++i)
        usleep(10000);
    ASSERT_TRUE(held_elsewhere(trace));

    const RunResult on_trace = run_program("drag_overlap", "pass\n", {"BGI_TRACE=" + trace});
    EXPECT_EQ(on_trace.status, 2);
    EXPECT_EQ(on_trace.err, "BGI_TRACE: " + trace + " is in use by another run\n");
    const RunResult on_shots = run_program("drag_overlap", "pass\n", {"BGI_SHOTS=" + shots});
    EXPECT_EQ(on_shots.status, 2);
    EXPECT_EQ(on_shots.err, "BGI_SHOTS: " + shots + " is in use by another run\n");
    EXPECT_EQ(on_shots.trace, std::vector<std::string>{"initwindow 800 600"});

    // The first run goes on: one pass, then the end of its script.
    const int fd = open(script.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string text = "down 300 300\npass\n";
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "initwindow 800 600");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "initwindow 800 600"), 1);
    EXPECT_EQ(lines.back(), "kbhit 1");
    // Its pictures: the page of its pass, and the one the end shows no more.
    EXPECT_EQ(read_png(shots + "/000001.png").width, 800);
    EXPECT_FALSE(std::filesystem::exists(shots + "/000002.png"));
}

// The file's whole text, or "" when it cannot be read.
std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An output that would take an input's place is refused at initwindow with
// status 2, before the trace is opened or a pass drawn, whatever the paths
// are called: the trace naming the script (by another name, or through a
// link), a numbered picture of BGI_SHOTS in the place of the script or of
// the trace, a script's shot naming either. The input is as it was.
TEST(RobustLayer, AnOutputThatWouldReplaceAnInputIsRefused) {
    const std::string dir = make_temp_dir(), shots = dir + "/shots";
    mkdir(shots.c_str(), 0755);
    const std::string script = "down 300 300\npass\n";
    std::ofstream(shots + "/000001.png") << script;
    std::ofstream(shots + "/000002.png") << "an older trace\n";
    std::ofstream(dir + "/script") << script;
    symlink("script", (dir + "/link").c_str());
    struct Case {
        std::string script_text;
        std::vector<std::string> env;
        std::string line;
        std::string kept;  // the input that must be as it was ("script": the run's own)
    };
    const Case cases[] = {
        {script, {"BGI_TRACE=./script"}, "BGI_TRACE: ./script is the script BGI_SCRIPT reads; the trace would replace it\n",
         "script"},
        {script, {"BGI_SCRIPT=" + dir + "/link", "BGI_TRACE=" + dir + "/script"},
         "BGI_TRACE: " + dir + "/script is the script BGI_SCRIPT reads; the trace would replace it\n", dir + "/script"},
        {"", {"BGI_SCRIPT=" + shots + "/000001.png", "BGI_SHOTS=" + dir + "/./shots/"},
         "BGI_SHOTS: a picture in " + dir + "/./shots/ would replace the script " + shots + "/000001.png\n",
         shots + "/000001.png"},
        {script, {"BGI_TRACE=" + shots + "/000002.png", "BGI_SHOTS=" + shots},
         "BGI_SHOTS: a picture in " + shots + " would replace the trace " + shots + "/000002.png\n",
         shots + "/000002.png"},
        {script + "shot script\n", {}, "BGI_SCRIPT: the picture of 'shot script' would replace the script\n", "script"},
        {script + "shot ./trace\n", {}, "BGI_SCRIPT: the picture of 'shot ./trace' would replace the trace\n", "script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string before = c.kept == "script" ? c.script_text : text_of(c.kept);
        RunResult r = run_program("bezier_edit", c.script_text, c.env);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(text_of(c.kept == "script" ? r.dir + "/script" : c.kept), before);
        EXPECT_FALSE(r.has_line("setvisualpage 1"));
    }
}

// A script's shot never replaces a file that is not a picture: notes in the
// run's folder, a file beside it, one named by its whole path are each
// refused and said, and left as they were; the run goes on and ends with
// status 2. A new picture goes wherever it is named, and an older picture or
// an empty file is replaced.
TEST(RobustLayer, AShotReplacesOnlyAPicture) {
    const std::string run = make_temp_dir(), beside = make_temp_dir();
    const std::string up = "../" + std::filesystem::path(beside).filename().string();
    const struct {
        std::string shot, file, text;
    } refused[] = {
        {"notes.txt", run + "/notes.txt", "my notes\n"},
        {up + "/x", beside + "/x", "not a picture"},
        {beside + "/data.png", beside + "/data.png", "data, and no PNG"},
    };
    std::string script = "down 300 300\npass\n", err;
    for (const auto& c : refused) {
        std::ofstream(c.file) << c.text;
        script += "shot " + c.shot + "\n";
        err += "BGI_SCRIPT: cannot write picture " + c.shot +
               ": it is a file that is not a PNG picture, and a shot replaces only a picture\n";
    }
    std::filesystem::copy_file(programs::kAll[0].picture, run + "/old.png");
    std::ofstream(run + "/empty.png");
    const std::string written[] = {run + "/old.png", run + "/empty.png", beside + "/new.png", up + "/also.png"};
    for (const std::string& w : written) script += "shot " + w + "\n";
    std::ofstream(run + "/script") << script + "shot ok.png\n";

    const pid_t pid = start_program("bezier_edit", run, {"BGI_SCRIPT=" + run + "/script"});
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_EQ(text_of(run + "/stderr"), err);
    for (const auto& c : refused) EXPECT_EQ(text_of(c.file).substr(0, 64), c.text) << c.shot;
    const Picture ok = read_png(run + "/ok.png");
    ASSERT_EQ(ok.width, 800);
    for (const std::string& w : written)
        EXPECT_EQ(compare_pictures(ok, read_png(w[0] == '/' ? w : run + "/" + w)), "") << w;
}

// The shots folder's lock and its pictures are files of the folder's own: a
// link for the lock is refused (and nothing made where it points), a FIFO
// or a folder where a picture goes is refused, never written or waited on,
// by a run and by bgi-replay --png alike.
TEST(RobustLayer, LinksAndSpecialFilesAreNeverWrittenThrough) {
    const std::string dir = make_temp_dir(), linked = dir + "/linked", odd = dir + "/odd";
    mkdir(linked.c_str(), 0755);
    mkdir(odd.c_str(), 0755);
    ASSERT_EQ(symlink((dir + "/outside").c_str(), (linked + "/.bgi-shots.lock").c_str()), 0);
    ASSERT_EQ(mkfifo((odd + "/000001.png").c_str(), 0644), 0);
    mkdir((odd + "/000002.png").c_str(), 0755);
    const std::string lock_line = linked + ": " + linked + "/.bgi-shots.lock is a symbolic link, not a file\n";

    const RunResult run = run_program("bezier_edit", "pass\n", {"BGI_SHOTS=" + linked});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "BGI_SHOTS: cannot write into " + lock_line);
    EXPECT_EQ(run.trace, std::vector<std::string>{"initwindow 800 600"});

    const RunResult two = run_program("bezier_edit", "pass\npass\n", {"BGI_SHOTS=" + odd});
    EXPECT_EQ(two.status, 2);
    EXPECT_EQ(two.err, "BGI_SHOTS: cannot write " + odd + "/000001.png: it is not a regular file\n");
    ASSERT_FALSE(two.trace.empty());
    EXPECT_EQ(two.trace.back(), "kbhit 1");

    const std::string replay = program_path("bgi-replay") + " " + two.dir + "/trace --png ";
    const RunResult into_link = run_command(replay + linked);
    EXPECT_EQ(into_link.status, 2);
    EXPECT_EQ(into_link.err, "bgi-replay: cannot write into " + lock_line);
    const RunResult into_odd = run_command(replay + odd);
    EXPECT_EQ(into_odd.status, 2);
    EXPECT_EQ(into_odd.err, "bgi-replay: cannot write " + odd + "/000001.png: it is not a regular file\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/outside"));
    struct stat st;
    EXPECT_TRUE(stat((odd + "/000001.png").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// Pictures an earlier run left past this run's last are said when the run
// ends (they would read as this run's), by a run and by bgi-replay --png; the
// run's status is its own.
TEST(RobustLayer, OlderPicturesPastTheRunsAreSaid) {
    const std::string dir = make_temp_dir();
    for (const char* name : {"000002.png", "000005.png", "000009.png", "notes.png"}) std::ofstream(dir + "/" + name) << "x";
    const RunResult run = run_program("bezier_edit", "pass\npass\n", {"BGI_SHOTS=" + dir});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "BGI_SHOTS: " + dir + " still holds 2 older pictures past 000002.png, up to 000009.png\n");
    const RunResult pages = run_command(program_path("bgi-replay") + " " + run.dir + "/trace --png " + dir);
    EXPECT_EQ(pages.status, 0);
    EXPECT_EQ(pages.out, "2 pages written to " + dir + "\n");
    EXPECT_EQ(pages.err, "bgi-replay: " + dir + " still holds 2 older pictures past 000002.png, up to 000009.png\n");
}

// A run ended by a signal while it writes a picture leaves no temporary
// behind, whichever signal it is: the signal sent as soon as a temporary is
// seen in the shots folder, and the run ended by that very signal. A signal
// the run was started with ignored (as nohup starts it) stays ignored.
TEST(RobustLayer, ASignalLeavesNoTemporaryPicture) {
    const std::string dir = make_temp_dir(), shots = dir + "/shots";
    mkdir(shots.c_str(), 0755);
    std::ofstream(dir + "/script") << "pass 1000000\n";
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(shots)) {
            const std::string name = e.path().filename();
            n += name[0] == '.' && name != ".bgi-shots.lock";
        }
        return n;
    };
    // Started, and caught in the middle of writing a picture.
    auto start = [&] {
        const pid_t pid = start_program("bezier_surface", dir, {"BGI_SCRIPT=" + dir + "/script", "BGI_SHOTS=" + shots});
        bool seen = false;
        for (int i = 0; i < 200000 && !seen; ++i) seen = temporaries() > 0;
        EXPECT_TRUE(seen);
        return pid;
    };
    for (const int sig : {SIGTERM, SIGHUP, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGRTMIN + 4}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", round " + std::to_string(round));
            const pid_t pid = start();
            kill(pid, sig);
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            EXPECT_EQ(temporaries(), 0);
        }
    }

    std::signal(SIGHUP, SIG_IGN);
    const pid_t pid = start();
    std::signal(SIGHUP, SIG_DFL);
    kill(pid, SIGHUP);
    usleep(200000);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended by a signal it was started with ignored: " << status;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(temporaries(), 0);
}

// --help (or -h) prints what the program does, its mouse and keys and the
// variables it reads, with status 0 and no window (DISPLAY is unset: a
// window asked for would end the run with status 2); any other argument is
// one line and status 2.
TEST(RobustLayer, HelpSaysWhatTheProgramDoesAndOpensNoWindow) {
    for (const programs::Program& p : programs::kAll) {
        const char* name = p.name;
        SCOPED_TRACE(name);
        const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY -u BGI_SCRIPT " + program_path(name);
        for (const char* flag : {" --help", " -h"}) {
            const RunResult help = run_command(run + flag);
            EXPECT_EQ(help.status, 0);
            EXPECT_EQ(help.err, "");
            EXPECT_EQ(help.out.rfind(std::string(name) + " - ", 0), 0u) << help.out;
            for (const char* part : {"\nMouse: ", "key ends the program", "BGI_SCRIPT=FILE", "BGI_TRACE=FILE", "BGI_SHOTS=DIR"})
                EXPECT_NE(help.out.find(part), std::string::npos) << part;
        }
        const RunResult other = run_command(run + " --bogus");
        EXPECT_EQ(other.status, 2);
        EXPECT_EQ(other.err, std::string(name) + ": takes no arguments but --help, not '--bogus'\n");
        EXPECT_EQ(other.out, "");
    }
}

// A small file system of its own, filled up; unmounted when it goes.
struct FullDisk {
    std::string dir;
    bool mounted = false;
    explicit FullDisk(const std::string& at, const std::vector<std::string>& folders) : dir(at) {
        mkdir(dir.c_str(), 0755);
        mounted = mount("bgi-full", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted) return;
        for (const std::string& f : folders) mkdir((dir + "/" + f).c_str(), 0755);
        const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    ~FullDisk() {
        if (mounted) umount(dir.c_str());
    }
    // The names in a folder of it.
    std::vector<std::string> names(const std::string& folder) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir + "/" + folder)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// A picture on a full disk is reported and leaves nothing behind, neither a
// truncated picture nor its temporary file: a page of BGI_SHOTS, a script's
// shot and bgi-replay's pages. A disk is filled where the test may mount one.
TEST(RobustLayer, APictureOnAFullDiskLeavesNothingBehind) {
    const FullDisk disk(make_temp_dir() + "/full", {"shots", "shot", "pages"});
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    const std::string& d = disk.dir;

    const RunResult shots = run_program("bezier_edit", "pass\n", {"BGI_SHOTS=" + d + "/shots"});
    EXPECT_EQ(shots.status, 2);
    EXPECT_EQ(shots.err, "BGI_SHOTS: cannot write " + d + "/shots/000001.png: No space left on device\n");
    EXPECT_EQ(disk.names("shots"), std::vector<std::string>{".bgi-shots.lock"});

    const RunResult shot = run_program("bezier_edit", "pass\nshot " + d + "/shot/a.png\n");
    EXPECT_EQ(shot.status, 2);
    EXPECT_EQ(shot.err, "BGI_SCRIPT: cannot write picture " + d + "/shot/a.png: No space left on device\n");
    EXPECT_EQ(disk.names("shot"), std::vector<std::string>{});

    // The trace of that run, back to its pictures on the full disk.
    const RunResult pages = run_command(program_path("bgi-replay") + " " + shot.dir + "/trace --png " + d + "/pages");
    EXPECT_EQ(pages.status, 2);
    EXPECT_EQ(pages.err, "bgi-replay: cannot write " + d + "/pages/000001.png: No space left on device\n");
    EXPECT_EQ(disk.names("pages"), std::vector<std::string>{".bgi-shots.lock"});
}

// A file that grows past the file-size limit (ulimit -f; prlimit's --fsize,
// in bytes) is a full disk: the write is reported, the run goes on to its
// end with status 2, and nothing is left half made, neither a temporary nor
// a picture cut short; so for bgi-replay's pictures. The trace the limit
// cut is taken back to its last whole line, and replays.
TEST(RobustLayer, AFileSizeLimitIsAFullDisk) {
    const std::string dir = make_temp_dir(), in = "cd '" + dir + "' && ";
    std::ofstream(dir + "/shot") << "down 300 300\npass 2\nshot a.png\n";
    std::ofstream(dir + "/long") << "pass 30\n";
    mkdir((dir + "/shots").c_str(), 0755);
    const std::string replay = program_path("bgi-replay") + " trace";
    // Every picture takes more than 1000 bytes; 30 passes of drag_overlap's
    // trace, more than 4000.
    const std::string limit = "prlimit --fsize=1000 ";
    const RunResult shots =
        run_command(in + "BGI_SCRIPT=shot BGI_SHOTS=shots " + limit + program_path("bezier_edit"));
    EXPECT_EQ(shots.status, 2);
    EXPECT_EQ(shots.err, "BGI_SHOTS: cannot write shots/000001.png: File too large\n"
                         "BGI_SCRIPT: cannot write picture a.png: File too large\n");
    const RunResult traced =
        run_command(in + "BGI_SCRIPT=long BGI_TRACE=trace prlimit --fsize=4000 " + program_path("drag_overlap"));
    EXPECT_EQ(traced.status, 2);
    EXPECT_EQ(traced.err, "BGI_TRACE: cannot write trace: File too large\n");

    // The trace ends on the last line that fitted whole, after some passes.
    const std::string trace = text_of(dir + "/trace");
    ASSERT_GT(trace.size(), 3900u);
    ASSERT_LT(trace.size(), 4000u);
    EXPECT_EQ(trace.back(), '\n');
    long long passes = 0;
    for (std::size_t at = 0; (at = trace.find("\nsetvisualpage ", at)) != std::string::npos; ++at) ++passes;
    ASSERT_GT(passes, 1);
    const RunResult whole = run_command(in + replay + " --png pages");
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.out, std::to_string(passes) + " pages written to pages\n");
    for (const char* mode : {" --png limited", " --overdraw heat"}) {
        SCOPED_TRACE(mode);
        const RunResult o = run_command(in + limit + replay + mode);
        EXPECT_EQ(o.status, 2);
        const std::string folder = std::string(mode).substr(std::string(mode).rfind(' ') + 1);
        EXPECT_EQ(o.err, "bgi-replay: cannot write " + folder + "/000001.png: File too large\n");
    }

    // Nothing half made: no picture, and no temporary of one.
    for (const char* folder : {"/shots", "/limited", "/heat"}) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir + folder)) names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{".bgi-shots.lock"}) << folder;
    }
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.png"));
}

// DISPLAY naming a display that is not there: SDL must not fall back to a
// driver that shows nothing (its offscreen one hung in the renderer).
TEST(RobustLayer, ADisplayThatDoesNotAnswerEndsTheRunWithOneLine) {
    struct Case { const char* display; const char* wayland; const char* named; };
    const Case cases[] = {{"DISPLAY=:4242", "WAYLAND_DISPLAY=", "the display :4242 (DISPLAY) does not answer"},
                          {"DISPLAY=", "WAYLAND_DISPLAY=nowhere-4242",
                           "the display nowhere-4242 (WAYLAND_DISPLAY) does not answer"}};
    alarm(60);  // a hang fails the test instead of stalling the suite
    const std::string suppressions = make_temp_dir() + "/lsan";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    for (const char* name : {"bgi_probe", "bezier_edit", "surface_view"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.display + " " + c.wayland);
            const std::string runtime = make_temp_dir();
            // libdbus, which SDL loads while it looks for a display, keeps a
            // buffer to the end; the sanitizer build must not count it as ours.
            RunResult r = run_program(name, "", {"BGI_SCRIPT=", c.display, c.wayland, "SDL_VIDEODRIVER=",
                                                 "XDG_RUNTIME_DIR=" + runtime, "BGI_TRACE=",
                                                 "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err.rfind(std::string(name) + ": cannot open a window: ", 0), 0u) << r.err;
            // The display asked for, and both ways to run without it.
            EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("BGI_SCRIPT"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("make run with DISPLAY unset"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
    alarm(0);
}

}  // namespace
