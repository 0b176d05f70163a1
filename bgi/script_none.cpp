// script_none.cpp - the scripted run in the browser build. A page has no
// environment and no files, so BGI_SCRIPT never names a script there; this
// keeps the script reader (and the C++ streams it reads with, which would
// be most of a page's code) out of the pages.
#include "bgi/script_backend.h"

namespace bgi {

ParsedScript parse_script(const std::string&, const std::string& name) {
    ParsedScript result;
    result.error = name + ": this build runs no scripts";
    return result;
}

ParsedScript load_script(const std::string& path) { return parse_script("", path); }

std::unique_ptr<Backend> make_script_backend(std::vector<ScriptCommand>) { return nullptr; }

}  // namespace bgi
