// png_writer.h - a page as an 800 x 600, 8-bit RGB PNG file.
#pragma once

#include <string>

#include "bgi/page.h"

namespace bgi {

// Writes p to path. On failure returns false and sets error to the reason.
bool write_png(const std::string& path, const Page& p, std::string& error);

// Whether pictures can be written into the folder dir: it exists and a file
// can be made in it (one is made and removed at once, which is the only
// sure test). On failure returns false and sets error to the reason.
bool can_write_into(const std::string& dir, std::string& error);

}  // namespace bgi
