// sdl_backend.h - the window: an SDL2 window showing the visual page.
//
//  [X] Drawing area 800 x 600, window titled with the program's name
//  [X] Resizable: the page is scaled to fit with its aspect kept (black bars);
//      mouse positions are mapped back into the 800 x 600 area, and positions
//      outside it, or outside the window, are not reported
//  [X] Mouse: left press, move, left release; the second press of a
//      double-click (by the rule of double_click.h, not the third of a run)
//      is WM_LBUTTONDBLCLK. The press that activates the window counts.
//  [X] No mouse capture: a release outside the window is not reported
//  [X] Keys: those that type a character, the cursor block, F1-F9 and the
//      keypad; not Shift, Ctrl or Alt alone, not F10-F12, not Alt combinations
//  [X] Close box: reported as close; the window goes at once
//  [X] Expose and resize repaint the visual page
//  [ ] Vsync: never, the frame loop must not wait
#pragma once

#include <SDL2/SDL_keyboard.h>

namespace bgi {

// Whether a key-down with this key code and these modifiers ends a program.
bool is_program_key(SDL_Keycode key, Uint16 modifiers);

}  // namespace bgi
