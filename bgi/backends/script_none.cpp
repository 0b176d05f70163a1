// script_none.cpp - the scripted run in the browser build. A page has no
// environment and no files, so BGI_SCRIPT never names a script there (a
// page plays the scripts it is given through the web backend, with the
// same reader).
#include "bgi/backends/script_backend.h"

namespace bgi {

ParsedScript load_script(const std::string& path) {
    ParsedScript result;
    result.error = path + ": this build reads no script files";
    return result;
}

std::unique_ptr<Backend> make_script_backend(std::vector<ScriptCommand>) { return nullptr; }

}  // namespace bgi
