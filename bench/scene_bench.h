// scene_bench.h - one program pass timed against its floor and its peer.
//
// add_scene("surface_view/fill", setup, scene) registers three benchmarks:
//   .../ours   one whole pass of the frame loop: kbhit, the page made active
//              and cleared, scene() (the program's computing and drawing),
//              the page shown (through no window: the show itself is timed
//              in bench_bgi)
//   .../floor  the page made active and cleared, nothing else
//   .../sdl    SDL2's software renderer on the very calls that one pass made
//              (captured from a traced pass in a child process)
// setup() puts the program into the fixed state before each of them; it must
// set every variable the scene reads. scene_main() runs them all, five
// repetitions each, and ends with a table of ours/floor and SDL/ours per
// scene, from the three timed once more in turns (bgi/replay/turns.h), and
// a table of the pixels each scene's pass writes and the ns a written pixel
// costs, beside the ns a pixel of the page's clear costs.
//
// With --window [NAME] as its first argument, a bench instead opens a window
// and prints, for each scene whose name holds NAME, its passes a second in
// the programs' own frame loop against the bare loop that only clears and
// shows a page, the two in turns of a quarter second.
#pragma once

#include <functional>
#include <string>

void add_scene(const std::string& name, std::function<void()> setup, std::function<void()> scene);

int scene_main(int argc, char** argv);
