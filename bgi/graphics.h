// graphics.h - the BGI calls the programs draw through, and their constants.
//
// Drawing area: 800 x 600 pixels, origin at the top-left corner, x to the
// right, y downward. Four pages (0-3), each a whole picture; all drawing goes
// to the active page, the window shows the visual page. Both start at 0, and
// every page starts black.
//
// Lines are one pixel wide, 8-connected, with both end pixels drawn. Every
// primitive is clipped to the page: any int coordinates are valid, only the
// visible pixels are touched, and the cost follows what is visible.
//
// Colours: 0-15 are the palette below; a value with bit 26 set is an RGB
// colour word (red bits 0-7, green 8-15, blue 16-23). Any other value is
// read as palette entry (value & 15). A page number outside 0-3 leaves the
// active or visual page as it was.
//
// Mouse handlers run only inside kbhit(), in the order the messages came.
// The environment variables BGI_SCRIPT, BGI_TRACE and BGI_SHOTS turn on the
// scripted run, the call trace and the page pictures (see the README).
//
// Every call takes, last, the Site of the program code that made it
// (bgi/record/site.h), defaulted to the place of the call: programs never pass it.
// It changes nothing a call does; the kept pass (bgi/record/pass.h) holds it.
// What each call is (its trace line, whether it draws, how) is its entry in
// the calls' table, bgi/record/calls.h.
//
// The layer's folders, each using only those below it (and saying so at
// the top of its main header):
//   bgi/graphics.h, graphics.cpp  the BGI calls; run.h, the run's start-up and end
//   bgi/backends/  input and shown pages: the window, the page's canvas, the
//                  script (backend.h), and the messages they deliver (messages.h)
//   bgi/files/     the run's files: the trace, pictures, outputs against inputs,
//                  signals, the readers' line rules (trace.h)
//   bgi/record/    the calls as data: their table, the kept pass, what each call
//                  wrote (calls.h)
//   bgi/raster/    pages, colours, lines and polygons (raster.h)
// and bgi/replay/, the bgi-replay tool (recording.h), on top of them all.
#pragma once

#include "bgi/raster/colour.h"
#include "bgi/backends/messages.h"
#include "bgi/record/site.h"

using MouseHandler = void (*)(int x, int y);

namespace bgi {
struct Page;

// The program's command line, before anything else: --help (or -h) prints
// about (what the program does, its mouse and keys) and the variables the
// layer reads, and ends the program with status 0, no window opened; any
// other argument ends it with status 2 and one line saying so.
void answer_arguments(int argc, char** argv, const char* about);

// Page n (0-3) as the calls have drawn it, for the tests to look at and to
// set; the programs never touch a page but through the calls.
Page& drawn_page(int n);
}  // namespace bgi

// Opens the window (or starts the scripted run). Exits with status 2 when
// neither a display nor a script is there, when the script is malformed, or
// when the BGI_TRACE file cannot be created or the BGI_SHOTS folder cannot
// be written, or when an output would replace an input (the trace the
// script, a picture the script or the trace).
void initwindow(int width, int height, bgi::Site at = bgi::Site::here());
void registermousehandler(int kind, MouseHandler handler, bgi::Site at = bgi::Site::here());
// Runs the waiting mouse messages, then 1 if a key (or the close box) has
// come since the start, else 0. The key is never consumed. Where it would
// return 1 after a picture or the trace failed to be written, it ends the
// program with status 2 instead.
int kbhit(bgi::Site at = bgi::Site::here());

void setactivepage(int page, bgi::Site at = bgi::Site::here());
void setvisualpage(int page, bgi::Site at = bgi::Site::here());
void clearviewport(bgi::Site at = bgi::Site::here());
void setcolor(int colour, bgi::Site at = bgi::Site::here());
// EMPTY_FILL fills with black; every other pattern fills solid.
void setfillstyle(int pattern, int colour, bgi::Site at = bgi::Site::here());

void line(int x1, int y1, int x2, int y2, bgi::Site at = bgi::Site::here());
void rectangle(int left, int top, int right, int bottom, bgi::Site at = bgi::Site::here());
// Fills the interior (even-odd) in the fill colour, then draws the closed
// outline in the current colour. n < 1 or a null array draws nothing.
void fillpoly(int n, int* points, bgi::Site at = bgi::Site::here());
