// outputs.h - a run's output paths against its inputs: no picture or trace
// may take the place of the script it reads or of the trace it writes.
//
// Files are compared by device and inode, never by the name given: "a",
// "./a" and a link to it are one file. A file that is not there yet is
// known by its folder's device and inode and its last name.
#pragma once

#include <string>
#include <string_view>

namespace bgi {

// Whether paths a and b name the same file, or would.
bool same_file(const std::string& a, const std::string& b);

// Whether name is a numbered picture's (six digits or more, then ".png",
// as the pictures of a shots folder are named).
bool is_picture_name(std::string_view name);

// Whether a numbered picture written into folder dir would replace path.
bool among_pictures(const std::string& path, const std::string& dir);

// The numbered pictures in dir whose number is past n, left by an earlier
// run: how many, and the highest of their numbers (0 when there are none or
// the folder cannot be read).
struct Leftovers {
    long long count = 0, highest = 0;
};
Leftovers pictures_past(const std::string& dir, long long n);

// What a run that wrote pictures 1 to written into dir says when the
// folder holds older ones past them, which would read as this run's:
// "DIR still holds 7 older pictures past 000002.png, up to 000009.png"; ""
// when it holds none.
std::string leftovers_note(const std::string& dir, long long written);

}  // namespace bgi
