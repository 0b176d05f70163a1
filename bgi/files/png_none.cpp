// png_none.cpp - write_png for the browser build, which has no libpng: the
// page's canvas shows the pictures, and a browser has no files to write.
#include "bgi/files/png_writer.h"

namespace bgi {

bool write_png(const std::string&, const Page&, std::string& error) {
    error = "this build writes no PNG pictures";
    return false;
}

bool replaces_only_a_picture(const std::string&, std::string&) { return true; }

bool can_write_into(const std::string&, std::string& error) {
    error = "this build writes no PNG pictures";
    return false;
}

Hold hold_folder(const std::string&, std::string& error) {
    error = "this build writes no PNG pictures";
    return Hold::Failed;
}

}  // namespace bgi
