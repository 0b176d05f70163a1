// run.h - the run: what the environment asks of it, and how it ends.
//
// BGI_SCRIPT, BGI_TRACE and BGI_SHOTS (README, docs/scripts.md) are read at
// initwindow. A run that cannot give what they ask for stops there with one
// line on stderr and status 2, before anything is drawn: a trace that cannot
// be created or that another run holds, a shots folder that cannot be
// written or is in use, a script that cannot be read or is malformed, no
// display and no script, or an output that would replace an input (the
// trace the script, a picture the script or the trace). Later failures (a
// picture, the trace or the standard output that cannot be written) are
// said at once, once, and turn the run's end into status 2 instead of 1.
//
// The BGI calls (bgi/graphics.cpp) own one Run; it stands on the backends,
// the files and the calls below it.
#pragma once

#include <memory>
#include <string>

#include "bgi/backends/backend.h"
#include "bgi/raster/page.h"

namespace bgi {

class Run {
public:
    // Before the first initwindow's trace line: the outputs checked against
    // the inputs, then the trace opened. Exits with status 2 on failure.
    void open_outputs();
    // After it: the shots folder checked and held, then the input: the
    // script, or else a window. Exits with status 2 on failure.
    std::unique_ptr<Backend> open_input();

    // A page shown by setvisualpage: BGI_SHOTS's next picture.
    void page_shown(const Page& p);
    // A script's `shot PATH` of the page shown.
    void shot(const std::string& path, const Page& p);
    // After a mouse handler ran: what it printed and could not be written
    // is said, once.
    void check_standard_output();
    // The key that ends the program: older pictures left in the shots folder
    // are said, and a run whose output failed ends here with status 2.
    void end();

private:
    const char* script_ = nullptr;
    const char* trace_ = nullptr;
    const char* shots_dir_ = nullptr;
    long long shots_count_ = 0;
    bool shots_failed_ = false;   // a page of BGI_SHOTS could not be written
    bool shot_failed_ = false;    // a script's shot could not be written
    bool output_failed_ = false;  // the program's standard output could not be written
};

// The program's name, as its messages and its window's title give it.
std::string program_name();

// The program's command line (bgi::answer_arguments, graphics.h): --help
// prints about and the variables, any other argument is refused.
void answer_command_line(int argc, char** argv, const char* about);

}  // namespace bgi
