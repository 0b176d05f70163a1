// backend.h - where input comes from and where shown pages go.
//
// Three siblings implement it: the SDL window (sdl_backend.h), the canvas of
// a web page (web_backend.h) and the scripted run (script_backend.h). The layer's core owns one for the life of the
// process; it hands each the sink that turns input into mouse messages, key
// state and pictures.
#pragma once

#include <string>

#include "bgi/page.h"

namespace bgi {

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void mouse(int code, int x, int y) = 0;  // one Windows mouse message
    virtual void key() = 0;                          // a key press that ends the program
    virtual void close() = 0;                        // the window's close box
    virtual void shot(const std::string& path) = 0;  // write the visual page now
};

class Backend {
public:
    virtual ~Backend() = default;
    // Hands every waiting input to sink: what one kbhit() call processes.
    virtual void poll(InputSink& sink) = 0;
    // Shows page p whole; it stays shown (and is repainted) until the next call.
    virtual void show(const Page& p) = 0;
};

}  // namespace bgi
