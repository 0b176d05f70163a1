// run.h - runs a real program binary on a script and reads what it left.
//
//   RunResult r = run_program("bezier_edit", "down 300 500\npass\nshot a.png\n");
//   EXPECT_EQ(r.status, 1);
//   EXPECT_TRUE(r.has_line("line 299 500 298 499"));
//   Picture p = r.picture("a.png");
//   EXPECT_EQ(p.at(300, 500), 0xFFFFFFu);
//
// Each run gets a fresh directory (the working directory of the program),
// holding the script, the trace and any pictures it writes; it is kept
// only when a test fails.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row after row
    std::uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Reads an 8-bit RGB PNG; a picture of width 0 when it cannot.
Picture read_png(const std::string& path);

struct RunResult {
    int status = -1;                 // exit status, or 128 + signal
    std::string out, err;            // stdout and stderr
    std::vector<std::string> trace;  // BGI_TRACE lines
    std::string dir;                 // working directory of the run

    bool has_line(const std::string& line) const;
    // Index of the first trace line equal to `line` at or after `from`, or -1.
    int find(const std::string& line, int from = 0) const;
    // The trace lines of pass number n (1-based): from the n-th
    // "setactivepage" line up to and including the next "setvisualpage".
    std::vector<std::string> pass(int n) const;
    Picture picture(const std::string& file) const { return read_png(dir + "/" + file); }
};

// A new, empty directory under TMPDIR (or /tmp). It is removed when the
// process ends, unless a test of it failed.
std::string make_temp_dir();

// Path of a built program (from BGI_BIN_DIR).
std::string program_path(const std::string& name);

// Starts program `name` in directory dir, stdin from /dev/null, stdout and
// stderr into dir/stdout and dir/stderr, and returns its process id. Its
// environment is the caller's less BGI_* and DISPLAY, plus env ("NAME=value",
// a later entry replacing an earlier one of the same name). It dies with the
// calling process.
pid_t start_program(const std::string& name, const std::string& dir, const std::vector<std::string>& env);

// Runs program `name` with BGI_SCRIPT holding `script` and BGI_TRACE on,
// plus any extra environment entries ("NAME=value"), which replace the
// defaults of the same name. DISPLAY is always removed.
RunResult run_program(const std::string& name, const std::string& script,
                      const std::vector<std::string>& extra_env = {});

// Runs a shell command line in a fresh directory (r.dir), stdin from
// /dev/null, for tools and make targets: its status, stdout and stderr.
// The environment is the caller's.
RunResult run_command(const std::string& command);

// "(x, y) RRGGBB" for a picture's pixel ("no picture" unless it is 800 x 600)
// and for an expected colour, so that a failed comparison says where.
std::string pixel_at(const Picture& p, int x, int y);
std::string pixel_text(int x, int y, std::uint32_t rgb);
#define EXPECT_PIXEL(pic, x, y, rgb) EXPECT_EQ(pixel_at(pic, x, y), pixel_text(x, y, rgb))

// Writes both pictures and returns "" when a and b are equal, else a message
// naming the first differing pixel.
std::string compare_pictures(const Picture& expected, const Picture& actual);
