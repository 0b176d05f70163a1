// web_steps.cpp - what the page calls to step through the pass now shown.
//
// The page calls these as Module._bgi_pass_calls() and the like (never
// through Module.ccall, which waits for the sleeping main to end first),
// while the program sleeps in kbhit(). None of them sleeps: they read the
// kept pass (bgi/record/pass.h) and put a picture of it straight on the
// canvas (put_on_canvas, web_backend.h), not through the program's show, so
// the program's pages, its visual page and the page's counts of passes and
// pictures stay as they were, and main's next frame goes on as if nothing
// had been called. Any picture of the pass drawn into a page of its own goes
// up the same way. The browser build keeps every pass from the window's
// opening on.
//
//   bgi_pass_calls()   N, the kept pass's count of drawing calls
//   bgi_pass_json()    the kept pass's drawing calls as a JSON array (pass.h)
//   bgi_pass_show(k)   the canvas shows the page after the first k drawing
//                      calls; 0 the page as the pass found it
#include <emscripten/emscripten.h>

#include <string>

#include "bgi/backends/web_backend.h"
#include "bgi/raster/page.h"
#include "bgi/record/pass.h"

namespace {

// The text of the last bgi_pass_json(); it keeps its capacity, and changes
// only at the next call.
std::string json;

// The picture the page asked for last, drawn on a page of its own.
bgi::Page picture;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int bgi_pass_calls(void) { return bgi::kept_drawing_count(); }

EMSCRIPTEN_KEEPALIVE const char* bgi_pass_json(void) {
    bgi::kept_pass_json(json);
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE void bgi_pass_show(int k) {
    bgi::draw_kept_prefix(k, picture);
    bgi::put_on_canvas(picture);
}

}  // extern "C"
