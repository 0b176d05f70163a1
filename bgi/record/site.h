// site.h - where in the program's code a call into the layer was made.
//
// Every BGI call takes a trailing Site, defaulted to the place of the call:
// the file (repo-relative, e.g. "surface/surface_render.cpp", as the build
// maps the source folder away), the line and the function. A shared drawing
// helper of common/ (common/drawing.h) takes the same default
// and passes it on with its own name as the helper, so the call is placed at
// the line that called the helper. The strings are the compiler's literals:
// they live for the whole run. A Site changes nothing a call does.
#pragma once

namespace bgi {

struct Site {
    const char* file = "";
    int line = 0;
    const char* function = "";
    const char* helper = "";  // the common/ helper the call went through, or ""

    // std::source_location is built on these builtins, and emscripten 3.1.6's libc++ has no <source_location>.
    static constexpr Site here(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                               const char* function = __builtin_FUNCTION()) {
        return {file, line, function, ""};
    }

    // The same site, reached through helper; a helper called from another
    // helper (RENK through Renk) keeps the outer one, the one the program called.
    constexpr Site via(const char* name) const {
        Site s = *this;
        if (!*s.helper) s.helper = name;
        return s;
    }
};

}  // namespace bgi
