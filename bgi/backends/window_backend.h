// window_backend.h - the backend of a run that no script drives.
//
// One of two files defines it, whichever the build compiles: sdl_backend.cpp
// (an SDL2 window, the native build) or web_backend.cpp (the page's canvas,
// the browser build of `make web`).
#pragma once

#include <memory>
#include <string>

#include "bgi/backends/backend.h"

namespace bgi {

// Opens the window titled `title`, or returns null after setting error to a
// one-line reason (no display, or the window system refused).
std::unique_ptr<Backend> make_window_backend(const std::string& title, std::string& error);

}  // namespace bgi
