// script_backend.h - the scripted run (BGI_SCRIPT): input from a file, no window.
//
//  [X] Mouse: down, move, up, dblclick (script_reader.h's words), at any 0..65535
//  [X] Keys: `key`; the end of the script counts as one
//  [X] Close box: `close`
//  [X] Pictures: `shot FILE.png` writes the visual page
//  [X] Passes: `pass N` lets N passes of the frame loop run
//  [ ] Window, SDL: never started
//
// The whole file is read and checked before the first pass (script_reader.h);
// each kbhit() then carries out lines up to the next `pass` or the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bgi/backends/backend.h"
#include "bgi/record/script_reader.h"

namespace bgi {

// Reads and parses the file at path.
ParsedScript load_script(const std::string& path);

std::unique_ptr<Backend> make_script_backend(std::vector<ScriptCommand> commands);

}  // namespace bgi
