// png_writer.h - a page as an 800 x 600, 8-bit RGB PNG file.
#pragma once

#include <string>

#include "bgi/page.h"

namespace bgi {

// Writes p to path. On failure returns false and sets error to the reason.
bool write_png(const std::string& path, const Page& p, std::string& error);

}  // namespace bgi
