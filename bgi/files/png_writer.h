// png_writer.h - a page as an 800 x 600, 8-bit RGB PNG file.
#pragma once

#include <cstdio>
#include <string>

#include "bgi/raster/page.h"

namespace bgi {

// Writes p to path, whole or not at all (under a temporary name beside it,
// then renamed; the temporary is removed on failure and when a terminating
// signal ends the run). Only a file is replaced: a link, a FIFO, a device or
// a folder at path is refused. On failure returns false and sets error to
// the reason.
bool write_png(const std::string& path, const Page& p, std::string& error);

// Whether a script's shot may write its picture at path: nothing is there
// yet, or a picture is (a PNG, by its first bytes: an older shot), or an
// empty file. A script from a bug report must not turn notes.txt, or any
// other file the user can write, into a picture. On refusal returns false
// and sets error to the reason. (What is not a file write_png refuses.)
bool replaces_only_a_picture(const std::string& path, std::string& error);

// The path of the n-th shown page's picture in the folder dir: NNNNNN.png,
// numbered from 000001 (BGI_SHOTS, and bgi-replay's pictures of a trace).
inline std::string shot_path(const std::string& dir, long long n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06lld.png", n);
    return dir + name;
}

// Whether pictures can be written into the folder dir: it exists and a file
// can be made in it (one is made and removed at once, which is the only
// sure test). On failure returns false and sets error to the reason.
bool can_write_into(const std::string& dir, std::string& error);

// Holds the folder dir for this process to the end, against a second run
// writing its pictures over ours: a lock (flock) on the file .bgi-shots.lock
// in it. InUse when another process holds it; Failed, with error set, when
// the lock file cannot be made or is not a file (a link is never followed).
enum class Hold { Held, InUse, Failed };
Hold hold_folder(const std::string& dir, std::string& error);

}  // namespace bgi
