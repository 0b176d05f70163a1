// web_steps.cpp - what the page calls to step through the pass now shown.
//
// The page calls these (Module.ccall, or Module._bgi_pass_calls and the
// like) whenever it likes, typically while the program sleeps in kbhit()'s
// wait for the next frame. None of them sleeps: they read the kept pass
// (bgi/record/pass.h) and put a picture on the canvas, so Asyncify runs them to
// the end while main stays suspended, and main's next frame goes on as if
// nothing had been called. The browser build keeps every pass from the
// window's opening on.
//
//   bgi_pass_calls()   N, the kept pass's count of drawing calls
//   bgi_pass_json()    the kept pass's drawing calls as a JSON array (pass.h)
//   bgi_pass_show(k)   the canvas shows the page after the first k drawing
//                      calls; 0 the page as the pass found it
#include <emscripten/emscripten.h>

#include <string>

#include "bgi/record/pass.h"

namespace {

// The text of the last bgi_pass_json(); it keeps its capacity, and changes
// only at the next call.
std::string json;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int bgi_pass_calls(void) { return bgi::kept_drawing_count(); }

EMSCRIPTEN_KEEPALIVE const char* bgi_pass_json(void) {
    bgi::kept_pass_json(json);
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE void bgi_pass_show(int k) { bgi::show_kept_prefix(k); }

}  // extern "C"
