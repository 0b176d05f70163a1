// web_backend.h - the browser: the page's canvas showing the visual page.
//
//  [X] Drawing area 800 x 600, the page's <canvas id="canvas"> (make web)
//  [X] Shown at any size: CSS or the page's zoom may scale the canvas; mouse
//      positions are mapped back through its displayed size
//  [X] Mouse: left press, move, left release; the second press of a
//      double-click (by the rule of double_click.h, in CSS pixels, not the
//      third of a run) is WM_LBUTTONDBLCLK. A one-finger touch acts as the left button
//  [X] No capture: moves and a release outside the canvas are not reported
//  [X] Keys: those that type a character, the cursor block, F1-F9 and the
//      keypad; not Shift, Ctrl, Alt or Cmd alone, not F10-F12, not the
//      browser's shortcuts (Ctrl and Cmd combinations), not Alt combinations
//  [X] Passes: one a display frame; kbhit() waits for the next frame
//  [ ] Close box: none, the page has no window of its own
//
// The page's modules (web/static/input.js) turn the browser's events into
// the messages above and send them to the program's worker, which queues
// them; kbhit() hands them to the program.
//
// The canvas takes pictures from two sides: the program's shown pages
// (WebBackend::show, which the page counts as passes) and, while the program
// is paused, the page's pictures of the kept pass (web_steps.cpp), which go
// straight to the canvas and leave the program's pages, its counts and its
// rest as they were.
#pragma once

#include "bgi/backends/window_backend.h"
#include "bgi/raster/page.h"

namespace bgi {

// Puts any page of the layer on the canvas, unless the canvas shows that very
// picture already; true when it put it.
bool put_on_canvas(const Page& p);

}  // namespace bgi
