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
// each kbhit() then carries out lines up to the next `pass` or the end,
// reading the file again from its start as it goes. Nothing of it is held
// but the lines being read, so the run's memory is the same whatever the
// script's length. A script that cannot be read twice (a pipe) is first
// copied into an unnamed temporary file, which goes with the run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bgi/backends/backend.h"
#include "bgi/backends/script_reader.h"

namespace bgi {

// Each command of the script, as it is checked: "" to go on, or a line
// saying why the run must not start.
using ScriptCheck = std::function<std::string(const ScriptCommand&)>;

// The scripted run of the file at path, checked whole first, each command
// also by check. nullptr, with error set, when the file cannot be read, a
// line is malformed ("FILE:LINE: ...") or check refuses a command.
std::unique_ptr<Backend> make_script_backend(const std::string& path, const ScriptCheck& check, std::string& error);

}  // namespace bgi
