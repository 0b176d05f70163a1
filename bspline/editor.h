// editor.h - the mode menu, mouse callbacks and globals of bspline_edit.
//
// Everything is in window pixels (y downward), used as the mouse gives it.
// The menu is three 11 x 11 box outlines in the top-left corner: green (add),
// red (remove), blue (move). Only a press inside a box's outline selects its
// mode; the rows y = 11-19 are the menu band across the whole width, and a
// press there never touches a point.
#pragma once

#include "bspline/bspline.h"

enum Mod { Ekle = 0, Cikar = 1, Tasi = 2 };

extern Mod NeYapacagiz;  // current mode; starts at add
extern bool basma;       // a press on the drawing area not yet released
extern BSpline bSpline;  // the curve's point list

// The three box outlines; nothing marks the current mode.
void SecmeMenusu();
// One pass: the menu, the point squares, the control polygon, the curve.
void SahneCiz();

// A press in the menu band picks a mode (or nothing); elsewhere it adds,
// removes or moves a point by the current mode.
void click_handler(int x, int y);
// In move mode with the button held, moves the nearest point to the cursor,
// wherever the cursor is.
void move_handler(int x, int y);
// A release anywhere over the window ends the press.
void up_handler(int x, int y);
