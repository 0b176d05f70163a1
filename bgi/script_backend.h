// script_backend.h - the scripted run (BGI_SCRIPT): input from a file, no window.
//
//  [X] Mouse: down (513), move (512), up (514), dblclick (515), at any 0..65535
//  [X] Keys: `key`; the end of the script counts as one
//  [X] Close box: `close`
//  [X] Pictures: `shot FILE.png` writes the visual page
//  [X] Passes: `pass N` lets N passes of the frame loop run
//  [ ] Window, SDL: never started
//
// The whole file is read and checked before the first pass; each kbhit()
// then carries out lines up to the next `pass` or the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bgi/backend.h"

namespace bgi {

struct ScriptCommand {
    enum Kind { Mouse, Key, Close, Pass, Shot } kind;
    int code = 0;        // Mouse: message number
    int x = 0, y = 0;    // Mouse: position
    long long count = 0; // Pass: number of passes
    std::string path;    // Shot: picture file
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "FILE:LINE: ..." or "FILE: cannot read script: ..."; empty when fine
};

// Parses script text; `name` is the file name used in error messages.
ParsedScript parse_script(const std::string& text, const std::string& name);
// Reads and parses the file at path.
ParsedScript load_script(const std::string& path);

std::unique_ptr<Backend> make_script_backend(std::vector<ScriptCommand> commands);

}  // namespace bgi
