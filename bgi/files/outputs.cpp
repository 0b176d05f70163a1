/*
 * Compares output paths by what they lead to on disk, and finds the numbered pictures a folder
 * already holds. Paths are reduced to a device and inode, taken from the file or, failing that,
 * from its folder. The picture checks share one test of the name, which decides both what a shot
 * could replace and what counts as left over. Nothing here changes the disk, so an answer holds
 * only for the moment it is asked.
 */
#include "bgi/files/outputs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdio>

#include "bgi/files/text_lines.h"

namespace bgi {

namespace {

// Both dev and ino stay 0 when not even the folder was found.
struct Place {
    bool there = false;       // the file itself (else its folder) was found
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name;         // the last name, when only the folder was
};

Place place_of(const std::string& path) {
    Place p;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        p.there = true;
        p.dev = st.st_dev, p.ino = st.st_ino;
        return p;
    }
    const std::size_t slash = path.find_last_of('/');
    // The folder of "out.png" is ".", of "/out.png" "/", and of "a/out.png" "a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    p.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (::stat(folder.c_str(), &st) == 0) p.dev = st.st_dev, p.ino = st.st_ino;
    return p;
}

// The number of a picture's name, or 0 for any other name.
long long picture_number(std::string_view name) {
    if (!is_picture_name(name)) return 0;
    long long n = 0;
    // The last four characters are ".png", so "000012.png" gives 12. A number too large for long
    // long gives 0, like a name that is no picture's.
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size() - 4, n);
    return failure == std::errc() ? n : 0;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
    const Place pa = place_of(a), pb = place_of(b);
    // With neither file nor folder found there is nothing to compare, so even equal paths give
    // false.
    if (pa.there != pb.there || (pa.dev == 0 && pa.ino == 0)) return false;
    // For files that exist both names are empty, and device and inode alone decide.
    return pa.dev == pb.dev && pa.ino == pb.ino && pa.name == pb.name;
}

bool is_picture_name(std::string_view name) {
    // Six digits and ".png" make the 10 characters; this also keeps the substr calls in range.
    if (name.size() < 10 || name.substr(name.size() - 4) != ".png") return false;
    for (char c : name.substr(0, name.size() - 4))
        if (c < '0' || c > '9') return false;
    return true;
}

bool among_pictures(const std::string& path, const std::string& dir) {
    struct stat file, folder;
    if (::stat(dir.c_str(), &folder) != 0) return false;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The picture of that name would take the path's place in the folder
    // that holds it: the same folder, whatever it was called.
    if (!is_picture_name(name)) return false;
    const std::string holder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // The path itself need not exist, only its folder.
    return ::stat(holder.c_str(), &file) == 0 && file.st_dev == folder.st_dev && file.st_ino == folder.st_ino;
}

Leftovers pictures_past(const std::string& dir, long long n) {
    Leftovers left;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return left;
    while (const dirent* e = ::readdir(d)) {
        const long long k = picture_number(e->d_name);
        // For n of 0 or more this also skips other names, whose number is 0. With n = 2,
        // 000002.png is passed over and 000009.png counted.
        if (k <= n) continue;
        ++left.count;
        if (k > left.highest) left.highest = k;
    }
    ::closedir(d);
    return left;
}

std::string leftovers_note(const std::string& dir, long long written) {
    const Leftovers left = pictures_past(dir, written);
    if (left.count == 0) return "";
    // Two 19-digit numbers and the words around them take 60 characters, so the text fits.
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " past %06lld.png, up to %06lld.png", written, left.highest);
    return escaped(dir) + " still holds " + std::to_string(left.count) +
           (left.count == 1 ? " older picture" : " older pictures") + numbers;
}

}  // namespace bgi
