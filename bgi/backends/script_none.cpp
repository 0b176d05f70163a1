// script_none.cpp - the scripted run in the browser build. A page has no
// environment and no files, so BGI_SCRIPT never names a script there (a
// page plays the scripts it is given through the web backend, with the
// same reader).
#include "bgi/backends/script_backend.h"

namespace bgi {

std::unique_ptr<Backend> make_script_backend(const std::string& path, const ScriptCheck&, std::string& error) {
    error = path + ": this build reads no script files";
    return nullptr;
}

}  // namespace bgi
