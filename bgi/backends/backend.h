// backend.h - where input comes from and where shown pages go.
//
// Three siblings implement it: the SDL window (sdl_backend.h), the canvas of
// a web page (web_backend.h) and the scripted run (script_backend.h). The
// BGI calls own one for the life of the process; they hand it the sink that
// turns input into mouse messages, key state and pictures.
//
// The folder bgi/backends/ holds the three and what they share: the
// messages they deliver (messages.h), the script language (script_reader.h)
// and the double-click rule. It uses the run's files (bgi/files/: the line
// reader), the calls as data (bgi/record/: the kept pass, for the page) and
// the pages (bgi/raster/), never the BGI calls above it.
#pragma once

#include "bgi/raster/page.h"
#include "bgi/backends/messages.h"

namespace bgi {

class Backend {
public:
    virtual ~Backend() = default;
    // Hands every waiting input to sink: what one kbhit() call processes.
    virtual void poll(InputSink& sink) = 0;
    // Shows page p whole; it stays shown (and is repainted) until the next call.
    virtual void show(const Page& p) = 0;
};

}  // namespace bgi
